// The resources that the Windows programs carry, read back from a program
// linked with the same resource objects: the version resource, the icon
// MAINICON and the application manifest.
// windows.h first: the version and resource headers build on it.
// clang-format off
#include <windows.h>
#include <winver.h>
// clang-format on

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace luntram::windows_test {
namespace {

constexpr WORD kRussian = MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA);  // 0x0419

// The wide forms of RT_ICON, RT_GROUP_ICON and RT_MANIFEST.
const LPCWSTR kIconType = MAKEINTRESOURCEW(3);
const LPCWSTR kIconGroupType = MAKEINTRESOURCEW(14);
const LPCWSTR kManifestType = MAKEINTRESOURCEW(24);

std::wstring OwnPath() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(path, length);
}

std::string_view ResourceBytes(HRSRC resource) {
  const HGLOBAL loaded = LoadResource(nullptr, resource);
  return {static_cast<const char*>(LockResource(loaded)), SizeofResource(nullptr, resource)};
}

class VersionResource : public testing::Test {
 protected:
  void SetUp() override {
    const std::wstring path = OwnPath();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    data_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data_.data()));
  }

  const void* Query(const wchar_t* block, UINT* length) {
    void* value = nullptr;
    if (!VerQueryValueW(data_.data(), block, &value, length)) return nullptr;
    return value;
  }

  // nullptr when the key is absent.
  const wchar_t* String(const std::wstring& key) {
    UINT length = 0;
    const std::wstring block = L"\\StringFileInfo\\041904E3\\" + key;
    return static_cast<const wchar_t*>(Query(block.c_str(), &length));
  }

 private:
  std::vector<char> data_;
};

TEST_F(VersionResource, FixedPartIsVersionOneOfAnApplication) {
  UINT length = 0;
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Query(L"\\", &length));
  ASSERT_NE(fixed, nullptr);
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);  // 1.0
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);           // .0.0
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
  EXPECT_EQ(fixed->dwFileFlags, 0u);
  EXPECT_EQ(fixed->dwFileOS, 0x4u);
  EXPECT_EQ(fixed->dwFileType, 0x1u);
  EXPECT_EQ(fixed->dwFileSubtype, 0u);
  EXPECT_EQ(fixed->dwFileDateMS, 0u);
  EXPECT_EQ(fixed->dwFileDateLS, 0u);
}

TEST_F(VersionResource, OneTranslationRussianInCodePage1251) {
  UINT length = 0;
  const auto* translation = static_cast<const WORD*>(Query(L"\\VarFileInfo\\Translation", &length));
  ASSERT_NE(translation, nullptr);
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0419);
  EXPECT_EQ(translation[1], 1251);
}

TEST_F(VersionResource, StringTableKeys) {
  const struct {
    const wchar_t* key;
    const wchar_t* value;  // nullptr: any non-empty text
  } kRows[] = {
      {L"CompanyName", nullptr},       {L"FileVersion", L"1.0.0.0"},
      {L"InternalName", L"Лунтрам"},   {L"OriginalFilename", L"Лунтрам"},
      {L"ProductVersion", L"1.0.0.0"}, {L"FileDescription", L""},
      {L"LegalCopyright", L""},        {L"LegalTrademarks", L""},
      {L"ProductName", L""},           {L"Comments", L""},
  };
  for (const auto& row : kRows) {
    const wchar_t* value = String(row.key);
    ASSERT_NE(value, nullptr) << testing::PrintToString(std::wstring(row.key));
    if (row.value != nullptr)
      EXPECT_EQ(std::wstring(value), std::wstring(row.value));
    else
      EXPECT_NE(std::wstring(value), L"");
  }
}

#pragma pack(push, 2)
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

TEST(IconResource, MainIconIsOneRussian32x32ImageOfFourBits) {
  const HRSRC group = FindResourceExW(nullptr, kIconGroupType, L"MAINICON", kRussian);
  ASSERT_NE(group, nullptr);
  const std::string_view bytes = ResourceBytes(group);
  ASSERT_EQ(bytes.size(), 6 + sizeof(IconGroupEntry));
  const auto* header = reinterpret_cast<const WORD*>(bytes.data());
  EXPECT_EQ(header[0], 0);  // reserved
  EXPECT_EQ(header[1], 1);  // an icon
  ASSERT_EQ(header[2], 1);  // one image
  const auto* entry = reinterpret_cast<const IconGroupEntry*>(bytes.data() + 6);
  EXPECT_EQ(entry->width, 32);
  EXPECT_EQ(entry->height, 32);
  EXPECT_EQ(entry->color_count, 4);
  EXPECT_EQ(entry->planes, 1);
  EXPECT_EQ(entry->bit_count, 4);
  EXPECT_EQ(entry->bytes, 744u);
  EXPECT_EQ(entry->id, 1);
  const HRSRC image = FindResourceExW(nullptr, kIconType, MAKEINTRESOURCEW(1), kRussian);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(SizeofResource(nullptr, image), 744u);
  EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"), nullptr);
}

TEST(ApplicationManifest, AsksForPerMonitorScalingAndUtf8) {
  const HRSRC manifest = FindResourceW(nullptr, MAKEINTRESOURCEW(1), kManifestType);
  ASSERT_NE(manifest, nullptr);
  const std::string_view text = ResourceBytes(manifest);
  for (const char* setting : {">PerMonitorV2, PerMonitor</dpiAwareness>", ">true/pm</dpiAware>",
                              ">UTF-8</activeCodePage>", "level=\"asInvoker\""})
    EXPECT_NE(text.find(setting), std::string_view::npos) << setting;
}

// The manifest's code page holds in the process: narrow Windows calls take
// and give UTF-8.
TEST(ApplicationManifest, AnsiCodePageIsUtf8) { EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)); }

}  // namespace
}  // namespace luntram::windows_test
