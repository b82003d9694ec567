// The resources that the Windows programs carry: the version resource of
// luntram.exe, read back from this test, which links the same resource
// objects; the version resource of luntram-ladder.exe, read from the built
// program; and in both the icon MAINICON and the application manifest.
// windows.h first: the version and resource headers build on it.
// clang-format off
#include <windows.h>
#include <winver.h>
// clang-format on

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "windows_process.h"

namespace luntram::windows_test {
namespace {

// Resources are read back through the Win32 API and compared with constants, the version ones
// taken from build macros. VersionInfo copies a file's version block and answers queries out of
// that copy, while ResourceModule hands out views straight into a loaded module, so the module has
// to outlive what Bytes returns. MainIconHoldsEverySizeTheSixteenColourImageFirst and the
// manifest's settings test loop over kPrograms, where a null path selects the running test
// executable; the remaining tests are tied to one program or to the process itself.
constexpr WORD kRussian = MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA);  // 0x0419

// The project's version in the four numbers of a version resource.
constexpr std::array<WORD, 4> kVersion{LUNTRAM_VERSION_NUMBERS};
constexpr DWORD kVersionMs = (DWORD{kVersion[0]} << 16) | kVersion[1];
constexpr DWORD kVersionLs = (DWORD{kVersion[2]} << 16) | kVersion[3];
// Joining the empty wide literal to the macro's narrow one makes the whole literal wide.
const std::wstring kVersionText = L"" LUNTRAM_VERSION_QUAD;

// The wide forms of RT_ICON, RT_GROUP_ICON and RT_MANIFEST.
const LPCWSTR kIconType = MAKEINTRESOURCEW(3);
const LPCWSTR kIconGroupType = MAKEINTRESOURCEW(14);
const LPCWSTR kManifestType = MAKEINTRESOURCEW(24);

// The sizes of MAINICON's images in their order: the 16-colour 32-pixel image
// first, as icon resource 1.
constexpr std::array<int, 5> kIconSizes{32, 16, 24, 48, 256};
// A 32-pixel image of 4 bits a pixel: 40 bytes of header, 16 palette entries of 4 bytes (64), 32
// rows of 16 bytes of colour (512) and 32 rows of 4 bytes of mask (128) make 744.
constexpr DWORD kFirstImageBytes = 744;

// The returned length leaves out the terminator; a failed call returns 0, which gives an empty
// path.
std::wstring OwnPath() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(path, length);
}

const std::wstring kLadderPath = Widen(LUNTRAM_LADDER_PROGRAM);

// A program file's resources: another program's loaded as data, or with no
// path this test's own.
class ResourceModule {
 public:
  // Loading as data maps the file without running its entry point or resolving its imports, so a
  // program can be opened like this too. A failed load leaves module_ null, which callers detect
  // through get().
  explicit ResourceModule(const std::wstring* path)
      : module_(path == nullptr
                    ? GetModuleHandleW(nullptr)
                    : LoadLibraryExW(path->c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)),
        owned_(path != nullptr) {}
  // GetModuleHandleW adds no reference, so the handle of the running executable must not be freed
  // here.
  ~ResourceModule() {
    if (owned_ && module_ != nullptr) FreeLibrary(module_);
  }
  ResourceModule(const ResourceModule&) = delete;
  ResourceModule& operator=(const ResourceModule&) = delete;

  // Check this for null before calling Bytes: FindResourceExW takes a null module to mean the
  // running executable, so a ladder program that failed to load would be judged by this test's own
  // resources.
  HMODULE get() const { return module_; }

  // Empty when the resource is absent.
  std::string_view Bytes(LPCWSTR type, LPCWSTR name, WORD language) const {
    const HRSRC resource = FindResourceExW(module_, type, name, language);
    if (resource == nullptr) return {};
    // Neither call copies anything: the view points into the mapped module and ends with it.
    const HGLOBAL loaded = LoadResource(module_, resource);
    return {static_cast<const char*>(LockResource(loaded)), SizeofResource(module_, resource)};
  }

 private:
  HMODULE module_;
  bool owned_;
};

class VersionInfo {
 public:
  explicit VersionInfo(const std::wstring& path) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    data_.resize(size);
    // The buffer is already sized when the second call runs, so a failure there has to clear it,
    // or Found() would report a block of zeros.
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, data_.data())) data_.clear();
  }

  bool Found() const { return !data_.empty(); }

  const VS_FIXEDFILEINFO* Fixed() {
    UINT length = 0;
    const void* fixed = Query(L"\\", &length);
    // An empty block leaves length at 0, so the size check also covers a missing resource.
    return length == sizeof(VS_FIXEDFILEINFO) ? static_cast<const VS_FIXEDFILEINFO*>(fixed)
                                              : nullptr;
  }

  // The language and code page of each translation.
  std::vector<std::pair<WORD, WORD>> Translations() {
    UINT length = 0;
    const auto* words = static_cast<const WORD*>(Query(L"\\VarFileInfo\\Translation", &length));
    std::vector<std::pair<WORD, WORD>> translations;
    // The length is in bytes and a translation takes two WORDs. One translation is 4 bytes, or 2
    // words: at 0 passes because 1 < 2, at 2 stops because 3 is not. An odd word at the end is
    // ignored.
    for (UINT at = 0; words != nullptr && at + 1 < length / sizeof(WORD); at += 2)
      translations.emplace_back(words[at], words[at + 1]);
    return translations;
  }

  // nullptr when the key is absent.
  const wchar_t* String(const wchar_t* table, const wchar_t* key) {
    UINT length = 0;
    // The table name is the language and code page in eight hex digits, so a full path reads
    // \StringFileInfo\041904E3\FileVersion for language 0x0419 and code page 1251 (0x04E3).
    const std::wstring block = std::wstring(L"\\StringFileInfo\\") + table + L"\\" + key;
    return static_cast<const wchar_t*>(Query(block.c_str(), &length));
  }

 private:
  const void* Query(const wchar_t* block, UINT* length) {
    void* value = nullptr;
    // The pointer handed back lies inside data_, so it is valid only as long as this object.
    if (data_.empty() || !VerQueryValueW(data_.data(), block, &value, length)) return nullptr;
    return value;
  }

  std::vector<char> data_;
};

struct StringRow {
  const wchar_t* key;
  std::wstring value;  // "*": any non-empty text
};

// An empty expected value still requires the key to be present. The ASSERT leaves only this
// function, so the first missing key skips the remaining rows while the calling test goes on.
void ExpectStrings(VersionInfo& info, const wchar_t* table, const std::vector<StringRow>& rows) {
  for (const StringRow& row : rows) {
    const wchar_t* value = info.String(table, row.key);
    ASSERT_NE(value, nullptr) << testing::PrintToString(std::wstring(row.key));
    if (row.value == L"*")
      EXPECT_NE(std::wstring(value), L"") << testing::PrintToString(std::wstring(row.key));
    else
      EXPECT_EQ(std::wstring(value), row.value);
  }
}

TEST(WindowVersionResource, FixedPartIsTheProjectVersionOfAnApplication) {
  VersionInfo info(OwnPath());
  ASSERT_TRUE(info.Found());
  const VS_FIXEDFILEINFO* fixed = info.Fixed();
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, kVersionMs);
  EXPECT_EQ(fixed->dwFileVersionLS, kVersionLs);
  EXPECT_EQ(fixed->dwProductVersionMS, kVersionMs);
  EXPECT_EQ(fixed->dwProductVersionLS, kVersionLs);
  EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
  EXPECT_EQ(fixed->dwFileFlags, 0u);
  EXPECT_EQ(fixed->dwFileOS, 0x4u);
  EXPECT_EQ(fixed->dwFileType, 0x1u);
  EXPECT_EQ(fixed->dwFileSubtype, 0u);
  EXPECT_EQ(fixed->dwFileDateMS, 0u);
  EXPECT_EQ(fixed->dwFileDateLS, 0u);
}

TEST(WindowVersionResource, OneTranslationRussianInCodePage1251) {
  VersionInfo info(OwnPath());
  EXPECT_EQ(info.Translations(), (std::vector<std::pair<WORD, WORD>>{{0x0419, 1251}}));
}

TEST(WindowVersionResource, StringTableKeys) {
  VersionInfo info(OwnPath());
  ExpectStrings(info, L"041904E3",
                {{L"CompanyName", L"*"},
                 {L"FileVersion", kVersionText},
                 {L"InternalName", L"Лунтрам"},
                 {L"OriginalFilename", L"Лунтрам"},
                 {L"ProductVersion", kVersionText},
                 {L"FileDescription", L""},
                 {L"LegalCopyright", L""},
                 {L"LegalTrademarks", L""},
                 {L"ProductName", L""},
                 {L"Comments", L""}});
}

TEST(LadderVersionResource, FixedPartIsTheProjectVersionOfAnApplication) {
  VersionInfo info(kLadderPath);
  ASSERT_TRUE(info.Found()) << "no version resource in " LUNTRAM_LADDER_PROGRAM;
  const VS_FIXEDFILEINFO* fixed = info.Fixed();
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->dwFileVersionMS, kVersionMs);
  EXPECT_EQ(fixed->dwFileVersionLS, kVersionLs);
  EXPECT_EQ(fixed->dwProductVersionMS, kVersionMs);
  EXPECT_EQ(fixed->dwProductVersionLS, kVersionLs);
  EXPECT_EQ(fixed->dwFileFlags, 0u);
  // VOS_NT_WINDOWS32 is 0x40004, the NT bit added to the 0x4 expected of luntram.exe, so the two
  // tests differ here.
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST(LadderVersionResource, EnglishStringsNameTheProgram) {
  VersionInfo info(kLadderPath);
  ASSERT_TRUE(info.Found());
  EXPECT_EQ(info.Translations(), (std::vector<std::pair<WORD, WORD>>{{0x0409, 1200}}));
  // 0x0409 followed by 1200 in hex, 0x04B0: the same pair as the translation checked above.
  ExpectStrings(info, L"040904B0",
                {{L"CompanyName", L"Luntram"},
                 {L"FileDescription", L"Luntram averaging ladder on the command line"},
                 {L"FileVersion", kVersionText},
                 {L"InternalName", L"luntram-ladder"},
                 {L"LegalCopyright", L"*"},
                 {L"OriginalFilename", L"luntram-ladder.exe"},
                 {L"ProductName", L"Luntram"},
                 {L"ProductVersion", kVersionText}});
}

#pragma pack(push, 2)
// One entry of an RT_GROUP_ICON directory, 14 bytes long. Packing to 2 drops the padding after id;
// with default alignment the struct would take 16 bytes and every entry after the first would be
// read from the wrong offset.
struct IconGroupEntry {
  BYTE width;
  BYTE height;
  BYTE color_count;
  BYTE reserved;
  WORD planes;
  WORD bit_count;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

struct ProgramFile {
  const char* name;
  const std::wstring* path;  // nullptr: this test, which links luntram.exe's resources
};
const ProgramFile kPrograms[] = {{"luntram.exe", nullptr}, {"luntram-ladder.exe", &kLadderPath}};

TEST(IconResource, MainIconHoldsEverySizeTheSixteenColourImageFirst) {
  for (const ProgramFile& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const ResourceModule module(program.path);
    ASSERT_NE(module.get(), nullptr);
    const std::string_view group = module.Bytes(kIconGroupType, L"MAINICON", kRussian);
    // The header is three WORDs, so five entries make 6 + 5 * 14 = 76 bytes. Asserting the size
    // first keeps the casts below within the resource.
    ASSERT_EQ(group.size(), 6 + kIconSizes.size() * sizeof(IconGroupEntry));
    const auto* header = reinterpret_cast<const WORD*>(group.data());
    EXPECT_EQ(header[0], 0);  // reserved
    EXPECT_EQ(header[1], 1);  // an icon
    ASSERT_EQ(header[2], kIconSizes.size());
    const auto* entries = reinterpret_cast<const IconGroupEntry*>(group.data() + 6);
    for (std::size_t i = 0; i < kIconSizes.size(); ++i) {
      const IconGroupEntry& entry = entries[i];
      SCOPED_TRACE(kIconSizes[i]);
      // 0 stands for 256.
      EXPECT_EQ(entry.width, kIconSizes[i] % 256);
      EXPECT_EQ(entry.height, kIconSizes[i] % 256);
      EXPECT_EQ(entry.color_count, 4);
      EXPECT_EQ(entry.planes, 1);
      EXPECT_EQ(entry.bit_count, 4);
      EXPECT_EQ(entry.id, i + 1);
      const std::string_view image = module.Bytes(kIconType, MAKEINTRESOURCEW(entry.id), kRussian);
      // The directory repeats each image's size, and it must agree with the image resource it
      // points to.
      EXPECT_EQ(image.size(), entry.bytes);
    }
    EXPECT_EQ(entries[0].bytes, kFirstImageBytes);
  }
}

// The system takes each size's own image, the 256-pixel one from its PNG,
// rather than scaling another.
TEST(IconResource, EachSizeIsItsOwnImage) {
  const ResourceModule module(nullptr);
  std::string_view group = module.Bytes(kIconGroupType, L"MAINICON", kRussian);
  ASSERT_FALSE(group.empty());
  // The lookup takes a pointer to non-const bytes, while the view is read-only, hence the copy.
  std::vector<BYTE> directory(group.begin(), group.end());
  for (std::size_t i = 0; i < kIconSizes.size(); ++i) {
    const int size = kIconSizes[i];
    SCOPED_TRACE(size);
    // Returns the id of the image that fits the wanted size best. Ids follow kIconSizes from 1, so
    // 48, at index 3, must give 4.
    const int id = LookupIconIdFromDirectoryEx(directory.data(), TRUE, size, size, LR_DEFAULTCOLOR);
    EXPECT_EQ(id, static_cast<int>(i + 1));
    std::string_view image = module.Bytes(kIconType, MAKEINTRESOURCEW(id), kRussian);
    std::vector<BYTE> bits(image.begin(), image.end());
    constexpr DWORD kIconFormatVersion = 0x00030000;
    const HICON icon = CreateIconFromResourceEx(bits.data(), static_cast<DWORD>(bits.size()), TRUE,
                                                kIconFormatVersion, size, size, LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    EXPECT_NE(GetObjectW(info.hbmColor, sizeof colour, &colour), 0);
    EXPECT_EQ(colour.bmWidth, size);
    EXPECT_EQ(colour.bmHeight, size);
    // GetIconInfo creates both bitmaps for the caller, so they are deleted separately from the
    // icon.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
  // LoadIconW returns a shared icon, which must not be destroyed.
  EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"), nullptr);
}

TEST(ApplicationManifest, AsksForPerMonitorScalingVisualStylesAndUtf8InTheProjectVersion) {
  const std::string identity = "version=\"" LUNTRAM_VERSION_QUAD "\"";
  for (const ProgramFile& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const ResourceModule module(program.path);
    ASSERT_NE(module.get(), nullptr);
    // Id 1 is where Windows looks for an executable's own manifest. It is stored as
    // language-neutral, unlike the icon, which is looked up as Russian.
    const std::string_view text =
        module.Bytes(kManifestType, MAKEINTRESOURCEW(1), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    ASSERT_FALSE(text.empty());
    // Plain substring searches: running from the > of the opening tag to the closing tag pins an
    // element's whole content while leaving its attributes, such as a namespace, free.
    for (const std::string_view setting :
         {std::string_view(">PerMonitorV2, PerMonitor</dpiAwareness>"),
          std::string_view(">true/pm</dpiAware>"), std::string_view(">UTF-8</activeCodePage>"),
          std::string_view("level=\"asInvoker\""), std::string_view(identity),
          std::string_view("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
          std::string_view("publicKeyToken=\"6595b64144ccf1df\"")})
      EXPECT_NE(text.find(setting), std::string_view::npos) << setting;
  }
}

// The manifest's code page holds in the process: narrow Windows calls take
// and give UTF-8.
TEST(ApplicationManifest, AnsiCodePageIsUtf8) { EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)); }

}  // namespace
}  // namespace luntram::windows_test
