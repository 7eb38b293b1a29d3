// The files the system offers but never fills: each is begun when chosen and dropped at
// once, so none remains in the month folder and its entry shows that nothing was found.
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {

void writeCargo(TdmGeral& frame) {
    writeEmptyFile(frame, "Cargo.txt");
}
void writeDocDiver(TdmGeral& frame) {
    writeEmptyFile(frame, "DocDiver.txt");
}
void writeMaoObra(TdmGeral& frame) {
    writeEmptyFile(frame, "MaoObra.txt");
}
void writeCertCont(TdmGeral& frame) {
    writeEmptyFile(frame, "CertCont.txt");
}
void writeCertAditivo(TdmGeral& frame) {
    writeEmptyFile(frame, "CertAditivo.txt");
}
void writeDivFunda(TdmGeral& frame) {
    writeEmptyFile(frame, "DivFunda.txt");
}
void writeMovDivid(TdmGeral& frame) {
    writeEmptyFile(frame, "MovDivid.txt");
}
void writeBolsa(TdmGeral& frame) {
    writeEmptyFile(frame, "Bolsa.txt");
}
void writeConcurso(TdmGeral& frame) {
    writeEmptyFile(frame, "Concurso.txt");
}
void writeArea(TdmGeral& frame) {
    writeEmptyFile(frame, "Area.txt");
}
void writeResConc(TdmGeral& frame) {
    writeEmptyFile(frame, "ResConc.txt");
}
void writePessoal(TdmGeral& frame) {
    writeEmptyFile(frame, "Pessoal.txt");
}
void writeBenefPen(TdmGeral& frame) {
    writeEmptyFile(frame, "BenefPen.txt");
}
void writeProvApo(TdmGeral& frame) {
    writeEmptyFile(frame, "ProvApo.txt");
}
void writeContratamdo(TdmGeral& frame) {
    writeEmptyFile(frame, "Contratamdo.txt");
}
void writeTermoparc(TdmGeral& frame) {
    writeEmptyFile(frame, "Termoparc.txt");
}
void writeTermoCont(TdmGeral& frame) {
    writeEmptyFile(frame, "TermoCont.txt");
}
void writeProrrogparc(TdmGeral& frame) {
    writeEmptyFile(frame, "Prorrogparc.txt");
}

} // namespace tcerj::sigfis
