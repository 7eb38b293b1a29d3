// What a commitment (DESPES) points at: its procurement, contract and agreement. Some links
// resolve, some are deliberately broken (a contract or procurement number found nowhere, a
// number found only in the old CADLICITACAO list), and waivers carry their legal basis on the
// commitment. The first commitments of the lock month take a fixed list of these cases.
#pragma once

#include "demo/generator/context.h"

#include <map>

namespace tcerj::demo {

struct CommitmentLinks {
    Value proclic, contract, agreement, numlic, licit, inciso;
    std::string vingrupo = "001";
    std::string vincodigo = "001";
};

class CommitmentLinker {
public:
    explicit CommitmentLinker(Context& ctx);

    CommitmentLinks linksFor(const Allocation& allocation, const Date& date);

private:
    CommitmentLinks drawn(const Allocation& allocation);
    CommitmentLinks fixedCase(int index, const Allocation& allocation);
    void waiver(CommitmentLinks& l, const Procurement& p, bool withNumber);
    const Contract& contractFor(int entity);

    Context& ctx_;
    std::map<int, std::vector<std::size_t>> contractsOf_; // entity -> indexes in ctx.contracts
    int fixedDone_ = 0;
};

} // namespace tcerj::demo
