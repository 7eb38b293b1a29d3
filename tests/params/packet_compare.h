// Field-by-field comparison of two packets for the tests: definitions, dataset
// attributes and every cell (null apart from empty, decimals by value).
#pragma once

#include "params/datapacket.h"
#include "params/datapacket_values.h"

#include <gtest/gtest.h>

namespace tcerj::test {

// Compares definitions position by position. A count mismatch stops only this helper, because
// ASSERT returns from the enclosing function.
inline void expectSameFields(const DataPacket& a, const DataPacket& b) {
    ASSERT_EQ(a.fieldCount(), b.fieldCount());
    for (std::size_t f = 0; f < a.fieldCount(); ++f) {
        const auto& x = a.fields()[f];
        const auto& y = b.fields()[f];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.displayName, y.displayName) << x.name;
        EXPECT_EQ(x.type, y.type) << x.name;
        EXPECT_EQ(x.width, y.width) << x.name;
        EXPECT_EQ(x.decimals, y.decimals) << x.name;
        EXPECT_EQ(x.subtype, y.subtype) << x.name;
        EXPECT_EQ(x.required, y.required) << x.name;
        EXPECT_EQ(x.readonly, y.readonly) << x.name;
    }
}

// Compares every cell with sameCell, and on a mismatch prints the row, the field name and both
// values as display text.
inline void expectSameRows(const DataPacket& a, const DataPacket& b) {
    ASSERT_EQ(a.rowCount(), b.rowCount());
    ASSERT_EQ(a.fieldCount(), b.fieldCount());
    for (std::size_t r = 0; r < a.rowCount(); ++r)
        for (std::size_t f = 0; f < a.fieldCount(); ++f)
            EXPECT_TRUE(sameCell(a.value(r, f), b.value(r, f)))
                << "linha " << r << ", campo " << a.fields()[f].name << ": \""
                << displayText(a.fields()[f], a.value(r, f)) << "\" x \""
                << displayText(b.fields()[f], b.value(r, f)) << "\"";
}

// Everything the XML form keeps.
inline void expectSamePacket(const DataPacket& a, const DataPacket& b) {
    expectSameFields(a, b);
    // expectSameFields may return early on differing counts, so this loop stops at the shorter
    // field list instead of indexing past it.
    for (std::size_t f = 0; f < a.fieldCount() && f < b.fieldCount(); ++f) {
        EXPECT_EQ(a.fields()[f].extraAttributes, b.fields()[f].extraAttributes);
        EXPECT_EQ(a.fields()[f].params, b.fields()[f].params);
    }
    // Dataset attributes are compared whole, as key-value pairs.
    EXPECT_EQ(a.params(), b.params());
    expectSameRows(a, b);
}

} // namespace tcerj::test
