/*
 * Reads and writes the XML form of the data packet. Reading first turns the file's bytes into
 * UTF-8, chosen by BOM, declared encoding or the Windows-1252 default, then parses them with
 * pugixml. FIELD elements become FieldDefs passed to addLoadedField, while a map from each ROW
 * attribute name to its column is built. PARAMS attributes become packet params, except
 * CHANGE_LOG, which becomes a number list. ROW elements become StoredRecords that currentRows
 * reduces to the rows appended. Writing builds the whole body as UTF-8 with escaped attributes,
 * then picks the encoding; damaged input raises PacketFormatError with a Portuguese message.
 */
#include "params/datapacket_xml.h"

#include "common/ascii.h"
#include "common/cp1252.h"
#include "common/utf8.h"
#include "params/change_log.h"
#include "params/datapacket_values.h"
#include "params/loaded_field.h"
#include "params/packet_format_error.h"

#include <charconv>
#include <pugixml.hpp>
#include <unordered_map>

namespace tcerj {
namespace {

// With this mark the text is taken as UTF-8 whatever the declaration says, and the mark is
// stripped before parsing.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The encoding named in the XML declaration, lower case; empty when none is declared.
std::string declaredEncoding(std::string_view bytes) {
    // Only the first "<?xml ... ?>" at byte 0 is searched; the value after "encoding", '=' and
    // optional whitespace is taken up to the matching quote, so encoding = 'ISO-8859-1' yields
    // "iso-8859-1".
    if (bytes.substr(0, 5) != "<?xml")
        return {};
    const auto end = bytes.find("?>");
    if (end == std::string_view::npos)
        return {};
    const auto decl = bytes.substr(0, end);
    auto pos = decl.find("encoding");
    if (pos == std::string_view::npos)
        return {};
    // Skips the eight letters of "encoding".
    pos += 8;
    auto skipSpace = [&] {
        while (pos < decl.size() &&
               (decl[pos] == ' ' || decl[pos] == '\t' || decl[pos] == '\r' || decl[pos] == '\n'))
            ++pos;
    };
    skipSpace();
    if (pos >= decl.size() || decl[pos] != '=')
        return {};
    ++pos;
    skipSpace();
    if (pos >= decl.size() || (decl[pos] != '"' && decl[pos] != '\''))
        return {};
    const char quote = decl[pos++];
    const auto close = decl.find(quote, pos);
    if (close == std::string_view::npos)
        return {};
    return lowerAscii(decl.substr(pos, close - pos));
}

// Each byte is its own code point U+0000 to U+00FF, so 0xE9 becomes C3 A9; the reserve is only a
// lower bound, since bytes above 0x7F grow to two.
std::string latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        utf8::append(out, static_cast<unsigned char>(c));
    return out;
}

// The document as UTF-8, whatever the file holds.
std::string documentAsUtf8(std::string_view bytes) {
    // UTF-16 is refused up front because the checks below read the bytes as single-byte ASCII.
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
        throw PacketFormatError("a codificação UTF-16 não é suportada");
    bool utf8Text = false;
    // A BOM wins over the declaration: with a BOM, even encoding="iso-8859-1" is read as UTF-8 and
    // must validate.
    if (bytes.substr(0, 3) == kUtf8Bom) {
        bytes.remove_prefix(3);
        utf8Text = true;
    }
    const auto encoding = declaredEncoding(bytes);
    if (!utf8Text) {
        if (encoding == "utf-8" || encoding == "utf8")
            utf8Text = true;
        else if (encoding == "iso-8859-1" || encoding == "latin1" || encoding == "iso8859-1")
            return latin1ToUtf8(bytes);
        else if (!encoding.empty() && encoding != "windows-1252" && encoding != "cp1252" &&
                 encoding != "us-ascii" && encoding != "ascii")
            throw PacketFormatError("a codificação \"" + encoding + "\" não é suportada");
    }
    if (utf8Text) {
        if (!utf8::isValid(bytes))
            throw PacketFormatError("o texto declarado como UTF-8 tem bytes inválidos");
        // The BOM is already gone; load_buffer is told UTF-8 explicitly, so the declaration is not
        // consulted again.
        return std::string(bytes);
    }
    // No declaration: the layer's plain XML holds the machine's ANSI bytes.
    return cp1252::toUtf8(bytes);
}

// The offset pugixml reports counts bytes of the converted UTF-8 buffer, so after BOM removal or
// Windows-1252 conversion it can differ from the position in the original file.
std::string parseProblem(const pugi::xml_parse_result& result) {
    std::string what;
    switch (result.status) {
    case pugi::status_no_document_element:
        what = "não há elemento raiz";
        break;
    case pugi::status_end_element_mismatch:
        what = "uma marca de fechamento não corresponde à de abertura";
        break;
    case pugi::status_bad_attribute:
        what = "atributo malformado";
        break;
    case pugi::status_bad_start_element:
    case pugi::status_bad_end_element:
        what = "elemento malformado";
        break;
    default:
        what = "XML malformado";
    }
    return what + " (posição " + std::to_string(result.offset) + ")";
}

// The whole value must be a non-negative decimal int: "", "12 ", "+5", "1e3" and out-of-range
// numbers fail in from_chars or the end check, and "-1" parses but fails v < 0.
std::optional<int> attributeNumber(const pugi::xml_attribute& a) {
    const std::string_view text = a.value();
    int v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || v < 0)
        return std::nullopt;
    return v;
}

// Any letter case of "true" counts; every other value, including "1" or "yes", is false.
bool isTrue(const pugi::xml_attribute& a) {
    return lowerAscii(a.value()) == "true";
}

// Character references can spell what UTF-8 cannot hold (a lone surrogate).
bool validText(std::string_view text) {
    return utf8::isValid(text);
}

// Keeps the attributes in document order; used for the PARAM children of a FIELD.
Attributes attributesOf(const pugi::xml_node& node) {
    Attributes out;
    for (const auto& a : node.attributes()) {
        if (!validText(a.value()))
            throw PacketFormatError("a definição de um campo tem caracteres inválidos");
        out.emplace_back(a.name(), a.value());
    }
    return out;
}

// One FIELD element; the attrname as written (the ROW attribute) goes to rowAttribute.
FieldDef fieldOf(const pugi::xml_node& node, std::string& rowAttribute) {
    // Attributes may come in any order; those not recognised go to extraAttributes and appendField
    // writes them back in the same order.
    FieldDef f;
    bool hasName = false;
    bool hasType = false;
    for (const auto& a : node.attributes()) {
        const std::string_view name = a.name();
        if (!validText(a.value()))
            throw PacketFormatError("a definição de um campo tem caracteres inválidos");
        if (name == "attrname") {
            rowAttribute = a.value();
            f.name = a.value();
            hasName = true;
        } else if (name == "fieldname") {
            f.displayName = a.value();
        } else if (name == "fieldtype") {
            hasType = true;
            // "nested" is tested before the general lookup so that it gets its own message instead
            // of "unknown type".
            if (lowerAscii(a.value()) == "nested")
                throw PacketFormatError("o campo \"" + f.name +
                                        "\" é uma tabela aninhada, o que não é suportado");
            const auto type = fieldTypeFromXmlName(a.value());
            if (!type)
                throw PacketFormatError("o campo \"" + f.name + "\" tem o tipo desconhecido \"" +
                                        a.value() + "\"");
            f.type = *type;
        } else if (name == "WIDTH" || name == "DECIMALS") {
            const auto v = attributeNumber(a);
            if (!v)
                throw PacketFormatError("o campo \"" + f.name + "\" tem " + std::string(name) +
                                        " inválido");
            (name == "WIDTH" ? f.width : f.decimals) = *v;
        } else if (name == "SUBTYPE") {
            f.subtype = a.value();
        } else if (name == "required") {
            f.required = isTrue(a);
        } else if (name == "readonly") {
            f.readonly = isTrue(a);
        } else {
            f.extraAttributes.emplace_back(a.name(), a.value());
        }
    }
    if (!hasName)
        throw PacketFormatError("há um campo sem o atributo attrname");
    if (!hasType)
        throw PacketFormatError("o campo \"" + f.name + "\" não tem o atributo fieldtype");
    // WIDTH="40" on a WideString field becomes width 20; appendField doubles it back.
    if (f.type == FieldType::WideString)
        f.width /= 2; // the form counts bytes
    // Of the child elements only PARAM is kept; nested FIELD or FIELDS is refused and anything
    // else is ignored.
    for (const auto& child : node.children()) {
        const std::string_view tag = child.name();
        if (tag == "FIELDS" || tag == "FIELD")
            throw PacketFormatError("o campo \"" + f.name +
                                    "\" tem campos internos, o que não é suportado");
        if (tag == "PARAM")
            f.params.push_back(attributesOf(child));
    }
    return f;
}

// Whitespace-separated unsigned 32-bit numbers: "1 4 8" gives {1, 4, 8}, "1,4" fails on the comma
// after a number, "-1" fails in from_chars, and empty or blank text gives an empty list.
std::vector<std::uint32_t> changeLogOf(std::string_view text) {
    std::vector<std::uint32_t> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' || text[pos] == '\n') {
            ++pos;
            continue;
        }
        std::uint32_t v = 0;
        const auto r = std::from_chars(text.data() + pos, text.data() + text.size(), v);
        if (r.ec != std::errc())
            throw PacketFormatError("a lista de alterações (CHANGE_LOG) tem um número inválido");
        pos = static_cast<std::size_t>(r.ptr - text.data());
        if (pos < text.size() && text[pos] != ' ' && text[pos] != '\t' && text[pos] != '\r' &&
            text[pos] != '\n')
            throw PacketFormatError("a lista de alterações (CHANGE_LOG) tem um número inválido");
        out.push_back(v);
    }
    return out;
}

// Cuts at 40 code points rather than bytes, so a multi-byte character is never split; only error
// messages use it.
std::string shortened(std::string_view text) {
    const auto cps = utf8::decode(text);
    if (cps.size() <= 40)
        return std::string(text);
    return utf8::encode(cps.substr(0, 40)) + "...";
}

// ---- writing ----

void appendEscaped(std::string& out, std::string_view text) {
    // Beyond the five XML entities, backslash and bytes below 0x20 are written as decimal
    // references with a leading zero: tab (9) gives "&#009;", 31 gives "&#031;". Bytes from 0x80
    // up pass through, leaving UTF-8 sequences whole for fitsCp1252 and the later conversion.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '\\':
            out += "&#092;";
            break;
        default:
            // A raw newline or tab inside an attribute value would be normalised to a space by an
            // XML reader, so it is kept as a reference.
            if (static_cast<unsigned char>(c) < 0x20) {
                const int v = static_cast<unsigned char>(c);
                out += "&#0";
                out.push_back(static_cast<char>('0' + v / 10));
                out.push_back(static_cast<char>('0' + v % 10));
                out.push_back(';');
            } else {
                out.push_back(c);
            }
        }
    }
}

void appendAttribute(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    appendEscaped(out, value);
    out += '"';
}

// Writes fieldname, attrname, fieldtype, required, readonly, extra attributes, SUBTYPE, DECIMALS,
// WIDTH in that order; a zero DECIMALS or WIDTH is left out, and a field without PARAMs
// self-closes.
void appendField(std::string& out, const FieldDef& f) {
    out += "<FIELD";
    if (!f.displayName.empty())
        appendAttribute(out, "fieldname", f.displayName);
    appendAttribute(out, "attrname", f.name);
    appendAttribute(out, "fieldtype", xmlTypeName(f.type));
    if (f.required)
        appendAttribute(out, "required", "true");
    if (f.readonly)
        appendAttribute(out, "readonly", "true");
    for (const auto& [name, value] : f.extraAttributes)
        appendAttribute(out, name, value);
    if (!f.subtype.empty())
        appendAttribute(out, "SUBTYPE", f.subtype);
    if (f.decimals > 0)
        appendAttribute(out, "DECIMALS", std::to_string(f.decimals));
    const int width = f.type == FieldType::WideString ? f.width * 2 : f.width;
    if (width > 0)
        appendAttribute(out, "WIDTH", std::to_string(width));
    if (f.params.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    for (const auto& param : f.params) {
        out += "<PARAM";
        for (const auto& [name, value] : param)
            appendAttribute(out, name, value);
        out += "/>";
    }
    out += "</FIELD>";
}

// True only when every code point has a Windows-1252 byte; empty text fits.
bool fitsCp1252(std::string_view utf8Text) {
    for (char32_t cp : utf8::decode(utf8Text))
        if (!cp1252::encodeChar(cp))
            return false;
    return true;
}

} // namespace

DataPacket readXmlPacket(std::string_view bytes) {
    const auto text = documentAsUtf8(bytes);
    pugi::xml_document doc;
    const auto result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw PacketFormatError(parseProblem(result));
    const auto root = doc.document_element();
    // The root name is compared exactly, so case matters.
    if (std::string_view(root.name()) != "DATAPACKET")
        throw PacketFormatError("não é um pacote de dados (falta o elemento DATAPACKET)");
    const auto metadata = root.child("METADATA");
    const auto fieldsNode = metadata.child("FIELDS");
    // child() on a missing METADATA returns an empty node, so testing both only after both lookups
    // is sound.
    if (!metadata || !fieldsNode)
        throw PacketFormatError("falta a lista de campos (METADATA/FIELDS)");

    DataPacket packet;
    std::unordered_map<std::string, std::size_t> columnOfAttribute;
    for (const auto& node : fieldsNode.children("FIELD")) {
        std::string rowAttribute;
        auto field = fieldOf(node, rowAttribute);
        addLoadedField(packet, std::move(field));
        // emplace leaves an existing entry in place, so if two fields share an attrname, ROW
        // values go to the first one's column.
        columnOfAttribute.emplace(rowAttribute, packet.fieldCount() - 1);
    }

    std::vector<std::uint32_t> changeLog;
    // Without a PARAMS element the loop sees no attributes, leaving no params and an empty change
    // log.
    for (const auto& a : metadata.child("PARAMS").attributes()) {
        if (!validText(a.value()))
            throw PacketFormatError("os parâmetros do pacote têm caracteres inválidos");
        if (std::string_view(a.name()) == "CHANGE_LOG")
            changeLog = changeLogOf(a.value());
        else
            packet.params().emplace_back(a.name(), a.value());
    }

    // A missing attribute is null, in edited versions too: the binary form's "unchanged
    // since the previous version" has no spelling in the XML form.
    std::vector<StoredRecord> records;
    const auto& fields = packet.fields();
    // Without ROWDATA there are no records.
    for (const auto& row : root.child("ROWDATA").children("ROW")) {
        StoredRecord rec;
        // Every column starts null, so a field the ROW omits stays null.
        rec.cells.resize(fields.size());
        for (const auto& a : row.attributes()) {
            const std::string_view name = a.name();
            // RowState is kept as a status number for currentRows; a ROW without it keeps the
            // default status.
            if (name == "RowState") {
                const auto state = attributeNumber(a);
                if (!state)
                    throw PacketFormatError("a linha " + std::to_string(records.size() + 1) +
                                            " tem RowState inválido");
                rec.status = static_cast<unsigned>(*state);
                continue;
            }
            const auto it = columnOfAttribute.find(std::string(name));
            // Attributes naming no field are skipped, and if a column already has a value in this
            // ROW, the first value is kept.
            if (it == columnOfAttribute.end() || rec.cells[it->second])
                continue;
            const auto& field = fields[it->second];
            const std::string_view value = a.value();
            // Invalid UTF-8 and a value the field's type rejects get the same error; the row
            // number counts from 1, so the third ROW reports "a linha 3".
            auto parsed = validText(value) ? parseXmlValue(field, value) : std::nullopt;
            if (!parsed)
                throw PacketFormatError("a linha " + std::to_string(records.size() + 1) +
                                        " tem o valor \"" + shortened(value) +
                                        "\", inválido para o campo \"" + field.name + "\"");
            rec.cells[it->second] = std::move(*parsed);
        }
        records.push_back(std::move(rec));
    }
    // currentRows consumes the records and applies RowState and the change log, yielding only the
    // rows the packet keeps.
    for (auto& row : currentRows(std::move(records), changeLog))
        packet.appendLoadedRow(std::move(row));
    return packet;
}

// The body is built in UTF-8 first because the choice of encoding depends on every character in
// it.
std::string writeXmlPacket(const DataPacket& packet) {
    std::string body = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
    for (const auto& f : packet.fields())
        appendField(body, f);
    body += "</FIELDS><PARAMS";
    for (const auto& [name, value] : packet.params())
        if (name != "CHANGE_LOG") // saved rows are already the current view
            appendAttribute(body, name, value);
    body += "/></METADATA><ROWDATA>";
    const auto& fields = packet.fields();
    for (std::size_t r = 0; r < packet.rowCount(); ++r) {
        body += "<ROW";
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const auto& cell = packet.value(r, f);
            // Null cells write no attribute, which reading turns back into null.
            if (cell)
                appendAttribute(body, fields[f].name, formatXmlValue(fields[f], *cell));
        }
        body += "/>";
    }
    body += "</ROWDATA></DATAPACKET>";

    // Writing no declaration gives Windows-1252, the same default documentAsUtf8 applies, so the
    // file reads back unchanged.
    if (fitsCp1252(body))
        return "<?xml version=\"1.0\" standalone=\"yes\"?>  " + cp1252::fromUtf8(body);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  " + body;
}

} // namespace tcerj
