// The files the system offers but never fills: each is begun when chosen and dropped at
// once, so none remains in the month folder and its entry shows that nothing was found.
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {

void writeCargo(WriterContext& frame) {
    writeEmptyFile(frame, "Cargo.txt");
}
void writeDocDiver(WriterContext& frame) {
    writeEmptyFile(frame, "DocDiver.txt");
}
void writeMaoObra(WriterContext& frame) {
    writeEmptyFile(frame, "MaoObra.txt");
}
void writeCertCont(WriterContext& frame) {
    writeEmptyFile(frame, "CertCont.txt");
}
void writeCertAditivo(WriterContext& frame) {
    writeEmptyFile(frame, "CertAditivo.txt");
}
void writeDivFunda(WriterContext& frame) {
    writeEmptyFile(frame, "DivFunda.txt");
}
void writeMovDivid(WriterContext& frame) {
    writeEmptyFile(frame, "MovDivid.txt");
}
void writeBolsa(WriterContext& frame) {
    writeEmptyFile(frame, "Bolsa.txt");
}
void writeConcurso(WriterContext& frame) {
    writeEmptyFile(frame, "Concurso.txt");
}
void writeArea(WriterContext& frame) {
    writeEmptyFile(frame, "Area.txt");
}
void writeResConc(WriterContext& frame) {
    writeEmptyFile(frame, "ResConc.txt");
}
void writePessoal(WriterContext& frame) {
    writeEmptyFile(frame, "Pessoal.txt");
}
void writeBenefPen(WriterContext& frame) {
    writeEmptyFile(frame, "BenefPen.txt");
}
void writeProvApo(WriterContext& frame) {
    writeEmptyFile(frame, "ProvApo.txt");
}
void writeContratamdo(WriterContext& frame) {
    writeEmptyFile(frame, "Contratamdo.txt");
}
void writeTermoparc(WriterContext& frame) {
    writeEmptyFile(frame, "Termoparc.txt");
}
void writeTermoCont(WriterContext& frame) {
    writeEmptyFile(frame, "TermoCont.txt");
}
void writeProrrogparc(WriterContext& frame) {
    writeEmptyFile(frame, "Prorrogparc.txt");
}

} // namespace tcerj::sigfis
