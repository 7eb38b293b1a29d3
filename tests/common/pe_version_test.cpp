/*
 * Builds small Windows executable images in memory with buildVersionedPe, in PE32 or PE32+ form
 * and with or without a version resource. They are then read back with readFileVersionFromBytes,
 * readFileVersion and fileVersionDigits. Negative cases overwrite one header or resource field at
 * the pe_layout offsets, or truncate the image, and expect no version. fileVersionDigits joins the
 * four parts as decimal text and gives "0" whenever no version is read.
 */
#include "common/pe_version.h"
#include "common/program_version.h"
#include "demo/pe_builder.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <vector>

namespace tcerj {
namespace {

using namespace pe_layout;
using Image = std::vector<std::uint8_t>;

Image BuildPe(const PeOptions& o) {
    return buildVersionedPe(o);
}

// Every test uses one fixed folder, and trunc makes a reused name replace the earlier bytes.
std::filesystem::path WriteTemp(const std::string& name, const Image& bytes) {
    const auto dir = std::filesystem::temp_directory_path() / "tcerj_pe_version_test";
    std::filesystem::create_directories(dir);
    const auto file = dir / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return file;
}

Image ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Image(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PeVersion, ReadsTheFixedFileVersionOfPe32AndPe32Plus) {
    struct Case {
        bool pe32Plus;
        FileVersion version;
        const char* digits;
    };
    // fileVersionDigits adds no separators: 8.2.11.6445 gives "8"+"2"+"11"+"6445" = "82116445". An
    // all-zero version gives "0000", which differs from the "0" returned on failure.
    const Case cases[] = {
        {false, {8, 2, 11, 6445}, "82116445"}, {true, {8, 2, 11, 6445}, "82116445"},
        {false, {8, 0, 0, 183}, "800183"},     {true, {8, 1, 0, 0}, "8100"},
        {false, {0, 0, 0, 0}, "0000"},         {true, {65535, 1, 65535, 2}, "655351655352"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        // The third option chooses whether the image gets a version resource, and it is false only
        // in the no-version cases.
        const Image img = BuildPe({c.pe32Plus, c.version, true});
        EXPECT_EQ(readFileVersionFromBytes(img), c.version);
        const auto file = WriteTemp("sample.exe", img);
        EXPECT_EQ(readFileVersion(file), c.version);
        EXPECT_EQ(fileVersionDigits(file), c.digits);
    }
}

TEST(PeVersion, MalformedImagesHaveNoVersion) {
    struct Case {
        const char* what;
        std::function<void(Image&, bool pe32Plus)> damage;
    };
    // Each damage breaks one step of the walk from the DOS header through the optional header,
    // section table and resource tree to the version block. 0x3C is the DOS header's offset to the
    // PE header.
    const Case cases[] = {
        {"not MZ", [](Image& img, bool) { img[0] = 'X'; }},
        {"e_lfanew past the end", [](Image& img, bool) { put32(img, 0x3C, 0xFFFFFFF0); }},
        {"no PE signature", [](Image& img, bool) { img[kPeOffset + 1] = 'X'; }},
        {"ROM optional header", [](Image& img, bool) { put16(img, kOptionalAt, 0x107); }},
        {"optional header too short for the resource directory",
         [](Image& img, bool plus) {
             // SizeOfOptionalHeader sits 16 bytes into the COFF header. Data directories start at
             // 96 (PE32) or 112 (PE32+), and each is 8 bytes. These sizes hold only the first two,
             // one short of the resource directory at index 2.
             put16(img, kCoffAt + 16, static_cast<std::uint16_t>(plus ? 128 : 112));
         }},
        {"only two data directories",
         [](Image& img, bool plus) { put32(img, dataDirectoriesAt(plus) - 4, 2); }},
        {"no resource directory",
         [](Image& img, bool plus) {
             put32(img, resourceDirectoryAt(plus), 0);
             put32(img, resourceDirectoryAt(plus) + 4, 0);
         }},
        {"resource RVA in no section",
         [](Image& img, bool plus) { put32(img, resourceDirectoryAt(plus), 0x9000); }},
        {"no sections", [](Image& img, bool) { put16(img, kCoffAt + 2, 0); }},
        {"section table past the end", [](Image& img, bool) { put16(img, kCoffAt + 2, 0xFFFF); }},
        {"RT_VERSION is not a directory",
         [](Image& img, bool) { putEntry(img, kRootAt, 2, 16, 0x38); }},
        {"RT_VERSION has no names", [](Image& img, bool) { putDirectory(img, kNameDirAt, 0, 0); }},
        {"name is a data entry", [](Image& img, bool) { putEntry(img, kNameDirAt, 0, 1, 0x50); }},
        {"RT_VERSION has no languages",
         [](Image& img, bool) { putDirectory(img, kLangDirAt, 0, 0); }},
        {"language is a directory",
         [](Image& img, bool) { putEntry(img, kLangDirAt, 0, 0x416, subdirectory(kRootAt)); }},
        {"name loops back to the root",
         [](Image& img, bool) { putEntry(img, kNameDirAt, 0, 1, subdirectory(kRootAt)); }},
        {"directory offset past the section",
         [](Image& img, bool) { putEntry(img, kRootAt, 2, 16, 0x80000000u | 0x1FF0); }},
        {"huge directory offset",
         [](Image& img, bool) { putEntry(img, kRootAt, 2, 16, 0xFFFFFFFF); }},
        {"data entry past the section",
         [](Image& img, bool) { putEntry(img, kLangDirAt, 0, 0x416, 0x1F8); }},
        {"data RVA in no section", [](Image& img, bool) { put32(img, kDataEntryAt, 0x9000); }},
        {"data RVA near the section end",
         [](Image& img, bool) { put32(img, kDataEntryAt, kRsrcRva + kRsrcSize - 40); }},
        {"data smaller than the block", [](Image& img, bool) { put32(img, kDataEntryAt + 4, 60); }},
        {"block shorter than the fixed info", [](Image& img, bool) { put16(img, kVersionAt, 60); }},
        {"block without fixed info", [](Image& img, bool) { put16(img, kVersionAt + 2, 0); }},
        {"other key", [](Image& img, bool) { put16(img, kVersionAt + 6, 'X'); }},
        {"key not terminated", [](Image& img, bool) { put16(img, kVersionAt + 36, 'X'); }},
        {"wrong fixed-info signature",
         [](Image& img, bool) { put32(img, kVersionAt + 40, 0xFEEF04BE); }},
    };
    for (bool plus : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (plus ? " (PE32+)" : " (PE32)"));
            Image img = BuildPe({plus, {8, 2, 11, 6445}, true});
            c.damage(img, plus);
            EXPECT_EQ(readFileVersionFromBytes(img), std::nullopt);
        }
    }
}

TEST(PeVersion, ResourcesWithoutVersionGiveZero) {
    const Image img = BuildPe({false, {8, 2, 11, 6445}, false});
    EXPECT_EQ(readFileVersionFromBytes(img), std::nullopt);
    EXPECT_EQ(fileVersionDigits(WriteTemp("no-version.exe", img)), "0");
}

// Every cut before the end of the version block loses the version; a cut in the padding
// after it does not.
TEST(PeVersion, TruncatedImagesNeverCrash) {
    for (bool plus : {false, true}) {
        const Image img = BuildPe({plus, {8, 2, 11, 6445}, true});
        for (std::size_t n = 0; n < img.size(); ++n) {
            // Each prefix length from 0 up to the full image is tried. ASSERT_EQ stops the loop at
            // the first wrong cut instead of reporting thousands.
            const auto got = readFileVersionFromBytes(std::span(img.data(), n));
            if (n < kVersionAt + kVersionSize)
                ASSERT_EQ(got, std::nullopt) << "cut at " << n;
            else
                ASSERT_EQ(got, (FileVersion{8, 2, 11, 6445})) << "cut at " << n;
        }
    }
}

TEST(PeVersion, TruncatedFilesGiveZero) {
    const Image img = BuildPe({false, {8, 2, 11, 6445}, true});
    // The cuts fall before the header, inside the optional header, in the resource section and one
    // byte before the version block ends.
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{63}, kOptionalAt + 10,
                          kRsrcFileAt + 8, kVersionAt + kVersionSize - 1}) {
        SCOPED_TRACE(n);
        const auto file = WriteTemp("cut.exe", Image(img.begin(), img.begin() + n));
        EXPECT_EQ(fileVersionDigits(file), "0");
    }
}

TEST(PeVersion, MissingFileOrFolderGivesZero) {
    const auto dir = std::filesystem::temp_directory_path() / "tcerj_pe_version_test";
    std::filesystem::create_directories(dir);
    // A missing file and a folder both give "0" or no version, without an exception.
    EXPECT_EQ(fileVersionDigits(dir / "defupdate8.exe-missing"), "0");
    EXPECT_EQ(fileVersionDigits(dir), "0");
    EXPECT_EQ(readFileVersion(dir), std::nullopt);
}

// The committed sample and seed corpus are this generator's output. Set
// TCERJ_WRITE_PE_SAMPLES=1 to rewrite them after changing the generator.
TEST(PeVersion, CommittedSamplesMatchTheGenerator) {
    const std::filesystem::path data = TCERJ_TEST_DATA_DIR;
    const std::filesystem::path corpus = data / ".." / "fuzz" / "corpus" / "pe_version";
    Image badSignature = BuildPe({false, {8, 2, 11, 6445}, true});
    put32(badSignature, kVersionAt + 40, 0);
    const std::vector<std::pair<std::filesystem::path, Image>> samples = {
        {data / "pe" / "version-8.2.11.6445-pe32.exe", BuildPe({false, {8, 2, 11, 6445}, true})},
        {data / "pe" / "version-8.0.0.183-pe32plus.exe", BuildPe({true, {8, 0, 0, 183}, true})},
        {corpus / "pe32-version", BuildPe({false, {8, 2, 11, 6445}, true})},
        {corpus / "pe32plus-version", BuildPe({true, {8, 1, 0, 0}, true})},
        {corpus / "pe32-no-version", BuildPe({false, {8, 2, 11, 6445}, false})},
        {corpus / "pe32-bad-signature", badSignature},
    };
    const char* write = std::getenv("TCERJ_WRITE_PE_SAMPLES");
    for (const auto& [file, bytes] : samples) {
        SCOPED_TRACE(file.string());
        // Only the exact value "1" rewrites the files. The comparison still runs afterwards, so a
        // rewriting run also checks what it wrote.
        if (write != nullptr && std::string(write) == "1") {
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
        EXPECT_EQ(ReadAll(file), bytes);
    }
    EXPECT_EQ(fileVersionDigits(data / "pe" / "version-8.2.11.6445-pe32.exe"), "82116445");
    EXPECT_EQ(fileVersionDigits(data / "pe" / "version-8.0.0.183-pe32plus.exe"), "800183");
}

TEST(ProgramVersion, HasFourNumericParts) {
    // The version must be exactly four dot-separated decimal numbers.
    EXPECT_TRUE(std::regex_match(programVersion(), std::regex(R"(\d+\.\d+\.\d+\.\d+)")))
        << programVersion();
}

TEST(ProgramVersion, LabelAddsTheVersionUnlessTheTextIsBlank) {
    const std::string v = programVersion();
    struct Case {
        const char* text;
        std::string label;
    };
    // Non-blank text is kept as it is, so " a " gets the suffix " (v)" after its own trailing
    // space, giving two spaces.
    const Case cases[] = {
        {"Contas", "Contas (" + v + ")"}, {"", v}, {"   ", v}, {" a ", " a  (" + v + ")"},
        {"\t", "\t (" + v + ")"}, // only spaces count as blank
    };
    for (const Case& c : cases)
        EXPECT_EQ(programVersionLabel(c.text), c.label) << '"' << c.text << '"';
}

} // namespace
} // namespace tcerj
