// The writers of the SIGFIS files, one function per file, grouped by the court's modules.
#pragma once

namespace tcerj::sigfis {

class WriterContext;
struct SqlQuery;

// Planning and budget
void writeProgramappa(WriterContext& frame);
void writeIndProg(WriterContext& frame);
void writeOrgao(WriterContext& frame);
void writeUnidOrca(WriterContext& frame);
void writePrograma(WriterContext& frame);
void writeProjAtv(WriterContext& frame);
void writeEspRec(WriterContext& frame);
void writeEspDesp(WriterContext& frame);
void writeFonte(WriterContext& frame);
void writePrevRec(WriterContext& frame);
void writeDotacao(WriterContext& frame);
void writeAltOrc(WriterContext& frame);

// Accounting and treasury
void writeContaCont(WriterContext& frame);
// ContaCont.txt's accounts, open for the test that holds it against the court's own join.
SqlQuery contaContQuery(WriterContext& frame);
void writeMovConta(WriterContext& frame);
void writeRecLanc(WriterContext& frame);
void writeAPrevRec(WriterContext& frame);
void writeConcilia(WriterContext& frame);
void writeRegulariza(WriterContext& frame);
void writeRetencao(WriterContext& frame);

// Budget execution
void writeEmpenho(WriterContext& frame);
void writeEstorEmp(WriterContext& frame);
void writeLiqEmp(WriterContext& frame);
void writeRestosap(WriterContext& frame);

// Procurement
void writeLicitaca(WriterContext& frame);
void writeConvLict(WriterContext& frame);
void writePubLic(WriterContext& frame);
void writeItemLic(WriterContext& frame);
void writePartLic(WriterContext& frame);
void writeCpartLic(WriterContext& frame);
void writeCotacao(WriterContext& frame);
void writeDispensa(WriterContext& frame);

// Contracts, agreements and works
void writeContrato(WriterContext& frame);
void writeAdCont(WriterContext& frame);
void writeConvenio(WriterContext& frame);
void writePartConv(WriterContext& frame);
void writeAdConv(WriterContext& frame);
void writeFiscal(WriterContext& frame);
void writeObra(WriterContext& frame);
void writeObraFis(WriterContext& frame);
void writeObraMed(WriterContext& frame);
void writeObraContrato(WriterContext& frame);

// Offered but never filled: begun and dropped at once
void writeCargo(WriterContext& frame);
void writeDocDiver(WriterContext& frame);
void writeMaoObra(WriterContext& frame);
void writeCertCont(WriterContext& frame);
void writeCertAditivo(WriterContext& frame);
void writeDivFunda(WriterContext& frame);
void writeMovDivid(WriterContext& frame);
void writeBolsa(WriterContext& frame);
void writeConcurso(WriterContext& frame);
void writeArea(WriterContext& frame);
void writeResConc(WriterContext& frame);
void writePessoal(WriterContext& frame);
void writeBenefPen(WriterContext& frame);
void writeProvApo(WriterContext& frame);
void writeContratamdo(WriterContext& frame);
void writeTermoparc(WriterContext& frame);
void writeTermoCont(WriterContext& frame);
void writeProrrogparc(WriterContext& frame);

// Payments
void writePagEmp(WriterContext& frame);
void writeNotaFiscal(WriterContext& frame);
void writeFolhaPgt(WriterContext& frame);
void writeDiaria(WriterContext& frame);
void writeBilhete(WriterContext& frame);
void writeProcesso(WriterContext& frame);

} // namespace tcerj::sigfis
