// The writers of the SIGFIS files, one function per file, grouped by the court's modules.
#pragma once

namespace tcerj::sigfis {

class TdmGeral;
struct SqlQuery;

// Planning and budget
void writeProgramappa(TdmGeral& frame);
void writeIndProg(TdmGeral& frame);
void writeOrgao(TdmGeral& frame);
void writeUnidOrca(TdmGeral& frame);
void writePrograma(TdmGeral& frame);
void writeProjAtv(TdmGeral& frame);
void writeEspRec(TdmGeral& frame);
void writeEspDesp(TdmGeral& frame);
void writeFonte(TdmGeral& frame);
void writePrevRec(TdmGeral& frame);
void writeDotacao(TdmGeral& frame);
void writeAltOrc(TdmGeral& frame);

// Accounting and treasury
void writeContaCont(TdmGeral& frame);
// ContaCont.txt's accounts, open for the test that holds it against the court's own join.
SqlQuery contaContQuery(TdmGeral& frame);
void writeMovConta(TdmGeral& frame);
void writeRecLanc(TdmGeral& frame);
void writeAPrevRec(TdmGeral& frame);
void writeConcilia(TdmGeral& frame);
void writeRegulariza(TdmGeral& frame);
void writeRetencao(TdmGeral& frame);

// Budget execution
void writeEmpenho(TdmGeral& frame);
void writeEstorEmp(TdmGeral& frame);
void writeLiqEmp(TdmGeral& frame);
void writeRestosap(TdmGeral& frame);

// Procurement
void writeLicitaca(TdmGeral& frame);
void writeConvLict(TdmGeral& frame);
void writePubLic(TdmGeral& frame);
void writeItemLic(TdmGeral& frame);
void writePartLic(TdmGeral& frame);
void writeCpartLic(TdmGeral& frame);
void writeCotacao(TdmGeral& frame);
void writeDispensa(TdmGeral& frame);

// Contracts, agreements and works
void writeContrato(TdmGeral& frame);
void writeAdCont(TdmGeral& frame);
void writeConvenio(TdmGeral& frame);
void writePartConv(TdmGeral& frame);
void writeAdConv(TdmGeral& frame);
void writeFiscal(TdmGeral& frame);
void writeObra(TdmGeral& frame);
void writeObraFis(TdmGeral& frame);
void writeObraMed(TdmGeral& frame);
void writeObraContrato(TdmGeral& frame);

// Offered but never filled: begun and dropped at once
void writeCargo(TdmGeral& frame);
void writeDocDiver(TdmGeral& frame);
void writeMaoObra(TdmGeral& frame);
void writeCertCont(TdmGeral& frame);
void writeCertAditivo(TdmGeral& frame);
void writeDivFunda(TdmGeral& frame);
void writeMovDivid(TdmGeral& frame);
void writeBolsa(TdmGeral& frame);
void writeConcurso(TdmGeral& frame);
void writeArea(TdmGeral& frame);
void writeResConc(TdmGeral& frame);
void writePessoal(TdmGeral& frame);
void writeBenefPen(TdmGeral& frame);
void writeProvApo(TdmGeral& frame);
void writeContratamdo(TdmGeral& frame);
void writeTermoparc(TdmGeral& frame);
void writeTermoCont(TdmGeral& frame);
void writeProrrogparc(TdmGeral& frame);

// Payments
void writePagEmp(TdmGeral& frame);
void writeNotaFiscal(TdmGeral& frame);
void writeFolhaPgt(TdmGeral& frame);
void writeDiaria(TdmGeral& frame);
void writeBilhete(TdmGeral& frame);
void writeProcesso(TdmGeral& frame);

} // namespace tcerj::sigfis
