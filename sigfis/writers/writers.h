// The writers of the SIGFIS files, one function per file, grouped by the court's modules.
#pragma once

namespace tcerj::sigfis {

class TdmGeral;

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

} // namespace tcerj::sigfis
