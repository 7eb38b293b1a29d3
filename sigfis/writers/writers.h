// The SIGFIS files, one catalogue entry each, declared by the file's writer and grouped by
// the court's modules; sigfis/catalog.cpp puts them in calling order.
#pragma once

#include "sigfis/catalog.h"

namespace tcerj::sigfis {

struct SqlQuery;

// Planning and budget
const CatalogEntry& programappaEntry();
const CatalogEntry& indProgEntry();
const CatalogEntry& orgaoEntry();
const CatalogEntry& unidOrcaEntry();
const CatalogEntry& programaEntry();
const CatalogEntry& projAtvEntry();
const CatalogEntry& espRecEntry();
const CatalogEntry& espDespEntry();
const CatalogEntry& fonteEntry();
const CatalogEntry& prevRecEntry();
const CatalogEntry& dotacaoEntry();
const CatalogEntry& altOrcEntry();

// Accounting and treasury
const CatalogEntry& contaContEntry();
// ContaCont.txt's accounts, open for the test that holds it against the court's own join.
SqlQuery contaContQuery(WriterContext& frame);
const CatalogEntry& movContaEntry();
const CatalogEntry& recLancEntry();
const CatalogEntry& aPrevRecEntry();
const CatalogEntry& conciliaEntry();
const CatalogEntry& regularizaEntry();
const CatalogEntry& retencaoEntry();

// Budget execution
const CatalogEntry& empenhoEntry();
const CatalogEntry& estorEmpEntry();
const CatalogEntry& liqEmpEntry();
const CatalogEntry& restosapEntry();

// Procurement
const CatalogEntry& licitacaEntry();
const CatalogEntry& convLictEntry();
const CatalogEntry& pubLicEntry();
const CatalogEntry& itemLicEntry();
const CatalogEntry& partLicEntry();
const CatalogEntry& cpartLicEntry();
const CatalogEntry& cotacaoEntry();
const CatalogEntry& dispensaEntry();

// Contracts, agreements and works
const CatalogEntry& contratoEntry();
const CatalogEntry& adContEntry();
const CatalogEntry& convenioEntry();
const CatalogEntry& partConvEntry();
const CatalogEntry& adConvEntry();
const CatalogEntry& fiscalEntry();
const CatalogEntry& obraEntry();
const CatalogEntry& obraFisEntry();
const CatalogEntry& obraMedEntry();
const CatalogEntry& obraContratoEntry();

// Never filled: begun and dropped at once
const CatalogEntry& cargoEntry();
const CatalogEntry& docDiverEntry();
const CatalogEntry& maoObraEntry();
const CatalogEntry& certContEntry();
const CatalogEntry& certAditivoEntry();
const CatalogEntry& divFundaEntry();
const CatalogEntry& movDividEntry();
const CatalogEntry& bolsaEntry();
const CatalogEntry& concursoEntry();
const CatalogEntry& areaEntry();
const CatalogEntry& resConcEntry();
const CatalogEntry& pessoalEntry();
const CatalogEntry& benefPenEntry();
const CatalogEntry& provApoEntry();
const CatalogEntry& contratamdoEntry();
const CatalogEntry& termoparcEntry();
const CatalogEntry& termoContEntry();
const CatalogEntry& prorrogparcEntry();

// Payments
const CatalogEntry& pagEmpEntry();
const CatalogEntry& notaFiscalEntry();
const CatalogEntry& folhaPgtEntry();
const CatalogEntry& diariaEntry();
const CatalogEntry& bilheteEntry();
const CatalogEntry& processoEntry();

} // namespace tcerj::sigfis
