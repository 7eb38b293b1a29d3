/*
 * Chooses the procurement, contract, agreement and legal-basis fields each commitment carries.
 * linksFor sends the first eight commitments dated in the lock month of the options year through
 * fixedCase, one case each in index order, and every other commitment through drawn, which splits
 * a roll of 0 to 99 into bands. Both read the registries of the shared Context, so contracts,
 * procurements, former numbers and agreements must be filled before commitments are generated.
 */
#include "demo/generator/commitment_links.h"

#include "demo/generator/padding.h"

namespace tcerj::demo {

namespace {

constexpr int kFixedCases = 8;

} // namespace

// The entity index is built once here, so it covers only the contracts present when the linker is
// made.
CommitmentLinker::CommitmentLinker(Context& ctx) : ctx_(ctx) {
    for (std::size_t i = 0; i < ctx.contracts.size(); ++i)
        contractsOf_[ctx.contracts[i].entity].push_back(i);
}

const Contract& CommitmentLinker::contractFor(int entity) {
    const auto it = contractsOf_.find(entity);
    // Five percent of the time, or when the entity has no contract of its own, any contract is
    // taken; callers check that the contract list is not empty before calling.
    if (it == contractsOf_.end() || ctx_.chance(5))
        return ctx_.pick(ctx_.contracts);
    return ctx_.contracts[ctx_.pick(it->second)];
}

void CommitmentLinker::waiver(CommitmentLinks& l, const Procurement& p, bool withNumber) {
    const bool award = ctx_.chance(35);
    l.licit = std::string(award ? "INEXIGIB" : "DISPENSA DE LICITAÇÃO");
    // 24II appears twice, so it is drawn two times in five among the waiver incisos.
    static const char* const waivers[] = {"24I", "24II", "24II", "24V", "24XIII"};
    l.inciso =
        std::string(award ? (ctx_.chance(50) ? "25I" : "25II") : waivers[ctx_.between(0, 4)]);
    l.proclic = p.proclic;
    if (withNumber) // the procurement's legal basis is then read from the commitment
        l.numlic = std::int64_t{p.numlic};
}

CommitmentLinks CommitmentLinker::drawn(const Allocation& a) {
    CommitmentLinks l;
    const int roll = static_cast<int>(ctx_.between(0, 99));
    // Bands of the roll: 0-24 a contract of the entity, 25-27 a contract number found nowhere
    // (also 0-24 when there are no contracts), 30-44 a procurement, 45-47 a process number found
    // nowhere, 48-49 a former number, 50-54 an agreement, 55-99 nothing beyond the defaults. The
    // contract bands and the procurement bands do not overlap, so a contract's PROCLIC is never
    // overwritten.
    if (roll < 25 && !ctx_.contracts.empty()) {
        const Contract& k = contractFor(a.entity);
        l.contract = k.code;
        if (!k.proclic.empty())
            l.proclic = k.proclic;
    } else if (roll < 28) {
        l.contract = std::string("CT-999/") + std::to_string(ctx_.year()); // not in CONTRATOS
    }
    if (roll >= 30 && roll < 45 && !ctx_.procurements.empty()) {
        const auto& p = ctx_.pick(ctx_.procurements);
        if (p.waiver) {
            waiver(l, p, ctx_.chance(30));
        } else {
            l.numlic = std::int64_t{p.numlic};
            l.proclic = p.proclic;
            l.licit = std::string("PREGÃO PRESENCIAL");
        }
    } else if (roll >= 45 && roll < 48) {
        l.proclic = "777777/" + zeroPad(ctx_.year() % 100, 2); // found nowhere
    } else if (roll >= 48 && roll < 50 && !ctx_.formerNumbers.empty()) {
        l.proclic = ctx_.pick(ctx_.formerNumbers); // only in CADLICITACAO
    }
    if (roll >= 50 && roll < 55 && !ctx_.agreements.empty()) {
        const Agreement& g = ctx_.pick(ctx_.agreements);
        l.agreement = std::int64_t{g.convenio};
        l.vingrupo = g.vingrupo;
        l.vincodigo = g.vincodigo;
    }
    return l;
}

CommitmentLinks CommitmentLinker::fixedCase(int index, const Allocation& a) {
    CommitmentLinks l;
    // Scanned on every call; cases 0 and 1 leave the links empty when no procurement is a waiver.
    const Procurement* firstWaiver = nullptr;
    for (const auto& p : ctx_.procurements)
        if (p.waiver) {
            firstWaiver = &p;
            break;
        }
    switch (index) {
    case 0: // a purchasing-module waiver whose basis is on the commitment: "24II"
    case 1: // a waiver made without procurement, basis "24II"
        if (firstWaiver) {
            l.licit = std::string("DISPENSA DE LICITAÇÃO");
            l.inciso = std::string("24II");
            if (index == 0) {
                l.numlic = std::int64_t{firstWaiver->numlic};
                l.proclic = firstWaiver->proclic;
            }
        }
        break;
    case 2: // a non-competitive award without procurement
        l.licit = std::string("INEXIGIB");
        l.inciso = std::string("25I");
        break;
    case 3:
        if (!ctx_.formerNumbers.empty())
            l.proclic = ctx_.formerNumbers.front();
        break;
    case 4:
        l.contract = std::string("CT-999/") + std::to_string(ctx_.year());
        break;
    case 5:
        if (!ctx_.contracts.empty()) {
            const Contract& k = contractFor(a.entity);
            l.contract = k.code;
            if (!k.proclic.empty())
                l.proclic = k.proclic;
        }
        break;
    case 6: // found nowhere; in hostile mode with a quote, as typed numbers may have
        l.proclic = (ctx_.hostile() ? "777'77/" : "777777/") + zeroPad(ctx_.year() % 100, 2);
        break;
    // Index 7, the last of the kFixedCases cases: the first agreement of the registry.
    default:
        if (!ctx_.agreements.empty()) {
            const Agreement& g = ctx_.agreements.front();
            l.agreement = std::int64_t{g.convenio};
            l.vingrupo = g.vingrupo;
            l.vincodigo = g.vincodigo;
        }
    }
    return l;
}

CommitmentLinks CommitmentLinker::linksFor(const Allocation& a, const Date& date) {
    CommitmentLinks l =
        date.year == ctx_.year() && date.month == ctx_.options.lockMonth && fixedDone_ < kFixedCases
            ? fixedCase(fixedDone_++, a)
            : drawn(a);
    // A default-constructed Value holds alternative 0, so index 0 means no branch set an
    // agreement; then source 0101 takes vincodigo 002 and any other source 001.
    if (l.agreement.index() == 0)
        l.vincodigo = a.source == "0101" ? "002" : "001";
    return l;
}

} // namespace tcerj::demo
