#include "common/pe_version.h"
#include "common/program_version.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <vector>

namespace tcerj {
namespace {

using Image = std::vector<std::uint8_t>;

// A minimal PE image laid out like a linker would: headers in the first 0x200 bytes, a .text
// section, then .rsrc whose tree holds a named type, RT_ICON (empty) and RT_VERSION.
// The .rsrc section's RVA (0x2000) differs from its file offset (0x400), so RVA mapping is
// exercised. Offsets below are file offsets shared by the PE32 and PE32+ forms.
constexpr std::size_t kPeOffset = 0x40;
constexpr std::size_t kCoffAt = kPeOffset + 4;
constexpr std::size_t kOptionalAt = kCoffAt + 20;
constexpr std::size_t kRsrcFileAt = 0x400;
constexpr std::uint32_t kRsrcRva = 0x2000;
constexpr std::size_t kRsrcSize = 0x200;
constexpr std::size_t kRootAt = kRsrcFileAt;            // named 1 + ids 2
constexpr std::size_t kEmptyDirAt = kRsrcFileAt + 0x28; // shared by the named type and RT_ICON
constexpr std::size_t kNameDirAt = kRsrcFileAt + 0x38;  // RT_VERSION -> id 1
constexpr std::size_t kLangDirAt = kRsrcFileAt + 0x50;  // id 1 -> language 0x0416
constexpr std::size_t kDataEntryAt = kRsrcFileAt + 0x68;
constexpr std::size_t kTypeNameAt = kRsrcFileAt + 0x78;
constexpr std::size_t kVersionAt = kRsrcFileAt + 0x80;
constexpr std::size_t kVersionSize = 92; // header, key, padding, VS_FIXEDFILEINFO
constexpr std::size_t kImageSize = kRsrcFileAt + kRsrcSize;

struct PeOptions {
    bool pe32Plus = false;
    FileVersion version{8, 2, 11, 6445};
    bool withVersionType = true;
};

void put16(Image& img, std::size_t at, std::uint16_t v) {
    img.at(at) = static_cast<std::uint8_t>(v);
    img.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

void put32(Image& img, std::size_t at, std::uint32_t v) {
    put16(img, at, static_cast<std::uint16_t>(v));
    put16(img, at + 2, static_cast<std::uint16_t>(v >> 16));
}

std::size_t optionalHeaderSize(bool pe32Plus) {
    return pe32Plus ? 240 : 224;
}
std::size_t dataDirectoriesAt(bool pe32Plus) {
    return kOptionalAt + (pe32Plus ? 112 : 96);
}
std::size_t resourceDirectoryAt(bool pe32Plus) {
    return dataDirectoriesAt(pe32Plus) + 2 * 8;
}
std::size_t sectionTableAt(bool pe32Plus) {
    return kOptionalAt + optionalHeaderSize(pe32Plus);
}

void putDirectory(Image& img, std::size_t at, std::uint16_t named, std::uint16_t ids) {
    put16(img, at + 12, named);
    put16(img, at + 14, ids);
}

void putEntry(Image& img, std::size_t directoryAt, std::size_t index, std::uint32_t name,
              std::uint32_t target) {
    put32(img, directoryAt + 16 + 8 * index, name);
    put32(img, directoryAt + 20 + 8 * index, target);
}

std::uint32_t subdirectory(std::size_t fileAt) {
    return 0x80000000u | static_cast<std::uint32_t>(fileAt - kRsrcFileAt);
}

void putSection(Image& img, std::size_t at, const char* name, std::uint32_t rva,
                std::uint32_t fileAt, std::uint32_t size, std::uint32_t characteristics) {
    for (std::size_t i = 0; name[i] != '\0'; ++i)
        img.at(at + i) = static_cast<std::uint8_t>(name[i]);
    put32(img, at + 8, size); // VirtualSize
    put32(img, at + 12, rva);
    put32(img, at + 16, size); // SizeOfRawData
    put32(img, at + 20, fileAt);
    put32(img, at + 36, characteristics);
}

void putVersionInfo(Image& img, const FileVersion& v) {
    put16(img, kVersionAt, kVersionSize); // wLength
    put16(img, kVersionAt + 2, 52);       // wValueLength
    put16(img, kVersionAt + 4, 0);        // wType: binary
    const char key[] = "VS_VERSION_INFO";
    for (std::size_t i = 0; i < sizeof key; ++i)
        put16(img, kVersionAt + 6 + 2 * i, static_cast<std::uint8_t>(key[i]));
    const std::size_t fixed = kVersionAt + 40;
    put32(img, fixed, 0xFEEF04BD);
    put32(img, fixed + 4, 0x00010000); // dwStrucVersion
    put32(img, fixed + 8, static_cast<std::uint32_t>(v[0]) << 16 | v[1]);
    put32(img, fixed + 12, static_cast<std::uint32_t>(v[2]) << 16 | v[3]);
    put32(img, fixed + 16, static_cast<std::uint32_t>(v[0]) << 16 | v[1]); // product version
    put32(img, fixed + 20, static_cast<std::uint32_t>(v[2]) << 16 | v[3]);
    put32(img, fixed + 24, 0x3F); // dwFileFlagsMask
    put32(img, fixed + 32, 0x4);  // VOS__WINDOWS32
    put32(img, fixed + 36, 0x1);  // VFT_APP
}

Image BuildPe(const PeOptions& o) {
    Image img(kImageSize, 0);
    img[0] = 'M';
    img[1] = 'Z';
    put32(img, 0x3C, kPeOffset);
    img[kPeOffset] = 'P';
    img[kPeOffset + 1] = 'E';

    put16(img, kCoffAt, o.pe32Plus ? 0x8664 : 0x014C); // Machine
    put16(img, kCoffAt + 2, 2);                        // NumberOfSections
    put16(img, kCoffAt + 16, static_cast<std::uint16_t>(optionalHeaderSize(o.pe32Plus)));
    put16(img, kCoffAt + 18, o.pe32Plus ? 0x0022 : 0x0102); // executable image

    const std::size_t opt = kOptionalAt;
    put16(img, opt, o.pe32Plus ? 0x20B : 0x10B);
    put32(img, opt + 4, 0x200);     // SizeOfCode
    put32(img, opt + 8, kRsrcSize); // SizeOfInitializedData
    put32(img, opt + 16, 0x1000);   // AddressOfEntryPoint
    put32(img, opt + 20, 0x1000);   // BaseOfCode
    if (o.pe32Plus) {
        put32(img, opt + 24, 0x40000000); // ImageBase, low half of 0x140000000
        put32(img, opt + 28, 0x1);
    } else {
        put32(img, opt + 24, kRsrcRva); // BaseOfData
        put32(img, opt + 28, 0x400000); // ImageBase
    }
    put32(img, opt + 32, 0x1000);                      // SectionAlignment
    put32(img, opt + 36, 0x200);                       // FileAlignment
    put16(img, opt + 40, 6);                           // MajorOperatingSystemVersion
    put16(img, opt + 48, 6);                           // MajorSubsystemVersion
    put32(img, opt + 56, 0x3000);                      // SizeOfImage
    put32(img, opt + 60, 0x200);                       // SizeOfHeaders
    put16(img, opt + 68, 2);                           // IMAGE_SUBSYSTEM_WINDOWS_GUI
    put32(img, dataDirectoriesAt(o.pe32Plus) - 4, 16); // NumberOfRvaAndSizes
    put32(img, resourceDirectoryAt(o.pe32Plus), kRsrcRva);
    put32(img, resourceDirectoryAt(o.pe32Plus) + 4, static_cast<std::uint32_t>(kRsrcSize));

    const std::size_t sections = sectionTableAt(o.pe32Plus);
    putSection(img, sections, ".text", 0x1000, 0x200, 0x200, 0x60000020);
    putSection(img, sections + 40, ".rsrc", kRsrcRva, kRsrcFileAt, kRsrcSize, 0x40000040);
    img[0x200] = 0xC3; // ret

    putDirectory(img, kRootAt, 1, o.withVersionType ? 2 : 1);
    putEntry(img, kRootAt, 0, 0x80000000u | static_cast<std::uint32_t>(kTypeNameAt - kRsrcFileAt),
             subdirectory(kEmptyDirAt));
    putEntry(img, kRootAt, 1, 3, subdirectory(kEmptyDirAt)); // RT_ICON
    if (o.withVersionType)
        putEntry(img, kRootAt, 2, 16, subdirectory(kNameDirAt)); // RT_VERSION
    putDirectory(img, kEmptyDirAt, 0, 0);
    putDirectory(img, kNameDirAt, 0, 1);
    putEntry(img, kNameDirAt, 0, 1, subdirectory(kLangDirAt));
    putDirectory(img, kLangDirAt, 0, 1);
    putEntry(img, kLangDirAt, 0, 0x0416, static_cast<std::uint32_t>(kDataEntryAt - kRsrcFileAt));
    put32(img, kDataEntryAt, kRsrcRva + static_cast<std::uint32_t>(kVersionAt - kRsrcFileAt));
    put32(img, kDataEntryAt + 4, kVersionSize);
    put32(img, kDataEntryAt + 8, 1252);
    put16(img, kTypeNameAt, 1);
    put16(img, kTypeNameAt + 2, 'X');
    putVersionInfo(img, o.version);
    return img;
}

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
    const Case cases[] = {
        {false, {8, 2, 11, 6445}, "82116445"}, {true, {8, 2, 11, 6445}, "82116445"},
        {false, {8, 0, 0, 183}, "800183"},     {true, {8, 1, 0, 0}, "8100"},
        {false, {0, 0, 0, 0}, "0000"},         {true, {65535, 1, 65535, 2}, "655351655352"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        const Image img = BuildPe({c.pe32Plus, c.version, true});
        EXPECT_EQ(ReadFileVersionFromBytes(img), c.version);
        const auto file = WriteTemp("sample.exe", img);
        EXPECT_EQ(ReadFileVersion(file), c.version);
        EXPECT_EQ(FileVersionDigits(file), c.digits);
    }
}

TEST(PeVersion, MalformedImagesHaveNoVersion) {
    struct Case {
        const char* what;
        std::function<void(Image&, bool pe32Plus)> damage;
    };
    const Case cases[] = {
        {"not MZ", [](Image& img, bool) { img[0] = 'X'; }},
        {"e_lfanew past the end", [](Image& img, bool) { put32(img, 0x3C, 0xFFFFFFF0); }},
        {"no PE signature", [](Image& img, bool) { img[kPeOffset + 1] = 'X'; }},
        {"ROM optional header", [](Image& img, bool) { put16(img, kOptionalAt, 0x107); }},
        {"optional header too short for the resource directory",
         [](Image& img, bool plus) {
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
            EXPECT_EQ(ReadFileVersionFromBytes(img), std::nullopt);
        }
    }
}

TEST(PeVersion, ResourcesWithoutVersionGiveZero) {
    const Image img = BuildPe({false, {8, 2, 11, 6445}, false});
    EXPECT_EQ(ReadFileVersionFromBytes(img), std::nullopt);
    EXPECT_EQ(FileVersionDigits(WriteTemp("no-version.exe", img)), "0");
}

// Every cut before the end of the version block loses the version; a cut in the padding
// after it does not.
TEST(PeVersion, TruncatedImagesNeverCrash) {
    for (bool plus : {false, true}) {
        const Image img = BuildPe({plus, {8, 2, 11, 6445}, true});
        for (std::size_t n = 0; n < img.size(); ++n) {
            const auto got = ReadFileVersionFromBytes(std::span(img.data(), n));
            if (n < kVersionAt + kVersionSize)
                ASSERT_EQ(got, std::nullopt) << "cut at " << n;
            else
                ASSERT_EQ(got, (FileVersion{8, 2, 11, 6445})) << "cut at " << n;
        }
    }
}

TEST(PeVersion, TruncatedFilesGiveZero) {
    const Image img = BuildPe({false, {8, 2, 11, 6445}, true});
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{63}, kOptionalAt + 10,
                          kRsrcFileAt + 8, kVersionAt + kVersionSize - 1}) {
        SCOPED_TRACE(n);
        const auto file = WriteTemp("cut.exe", Image(img.begin(), img.begin() + n));
        EXPECT_EQ(FileVersionDigits(file), "0");
    }
}

TEST(PeVersion, MissingFileOrFolderGivesZero) {
    const auto dir = std::filesystem::temp_directory_path() / "tcerj_pe_version_test";
    std::filesystem::create_directories(dir);
    EXPECT_EQ(FileVersionDigits(dir / "defupdate8.exe-missing"), "0");
    EXPECT_EQ(FileVersionDigits(dir), "0");
    EXPECT_EQ(ReadFileVersion(dir), std::nullopt);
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
        if (write != nullptr && std::string(write) == "1") {
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
        EXPECT_EQ(ReadAll(file), bytes);
    }
    EXPECT_EQ(FileVersionDigits(data / "pe" / "version-8.2.11.6445-pe32.exe"), "82116445");
    EXPECT_EQ(FileVersionDigits(data / "pe" / "version-8.0.0.183-pe32plus.exe"), "800183");
}

TEST(ProgramVersion, HasFourNumericParts) {
    EXPECT_TRUE(std::regex_match(ProgramVersion(), std::regex(R"(\d+\.\d+\.\d+\.\d+)")))
        << ProgramVersion();
}

TEST(ProgramVersion, LabelAddsTheVersionUnlessTheTextIsBlank) {
    const std::string v = ProgramVersion();
    struct Case {
        const char* text;
        std::string label;
    };
    const Case cases[] = {
        {"Contas", "Contas (" + v + ")"}, {"", v}, {"   ", v}, {" a ", " a  (" + v + ")"},
        {"\t", "\t (" + v + ")"}, // only spaces count as blank
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramVersionLabel(c.text), c.label) << '"' << c.text << '"';
}

} // namespace
} // namespace tcerj
