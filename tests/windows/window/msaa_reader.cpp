// A screen reader's view of a running luntram.exe, from another process, as
// MSAA gives it: the window is found by its class and caption, its objects
// are walked from the form's client object down, and its announcements are
// heard through a WinEvent hook on its process.
//   msaa_reader dump OUT     writes the tree, one object a line:
//                            depth, role text, name, value, description
//   msaa_reader listen OUT   writes "listening", then "announcement: NAME"
//                            for each live-region change, until the window
//                            goes or two minutes have passed
// OUT is written in UTF-8. Exit code 0, or 1 when there is no window.
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
constexpr wchar_t kFormCaption[] = L"Лунтрам";
constexpr int kWaitSteps = 200;  // of 100 ms
constexpr UINT kListenMilliseconds = 120000;

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                      nullptr, nullptr);
  return result;
}

std::wstring Taken(BSTR text) {
  std::wstring taken = text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return taken;
}

HWND FindForm() {
  for (int step = 0; step < kWaitSteps; ++step) {
    if (const HWND form = FindWindowW(kFormClass, kFormCaption)) return form;
    Sleep(100);
  }
  return nullptr;
}

VARIANT Self() {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

// "role | name | value | description", as a reader would speak them.
std::string Describe(IAccessible* accessible) {
  const VARIANT self = Self();
  std::wstring role_text;
  VARIANT role;
  VariantInit(&role);
  if (SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4) {
    wchar_t text[64] = L"";
    GetRoleTextW(static_cast<DWORD>(role.lVal), text, 64);
    role_text = text;
  }
  VariantClear(&role);
  BSTR name = nullptr;
  BSTR value = nullptr;
  BSTR description = nullptr;
  if (FAILED(accessible->get_accName(self, &name))) name = nullptr;
  if (FAILED(accessible->get_accValue(self, &value))) value = nullptr;
  if (FAILED(accessible->get_accDescription(self, &description))) description = nullptr;
  return Utf8(role_text) + " | " + Utf8(Taken(name)) + " | " + Utf8(Taken(value)) + " | " +
         Utf8(Taken(description));
}

void Walk(IAccessible* accessible, int depth, std::FILE* out) {
  std::fprintf(out, "%d %s\n", depth, Describe(accessible).c_str());
  long count = 0;
  if (FAILED(accessible->get_accChildCount(&count)) || count <= 0) return;
  std::vector<VARIANT> children(static_cast<std::size_t>(count));
  long obtained = 0;
  if (FAILED(AccessibleChildren(accessible, 0, count, children.data(), &obtained))) return;
  for (long i = 0; i < obtained; ++i) {
    VARIANT& child = children[std::size_t(i)];
    if (child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
      IAccessible* object = nullptr;
      if (SUCCEEDED(
              child.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object)))) {
        Walk(object, depth + 1, out);
        object->Release();
      }
    }
    VariantClear(&child);
  }
}

int Dump(HWND form, const wchar_t* path) {
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(form, OBJID_CLIENT, IID_IAccessible,
                                        reinterpret_cast<void**>(&accessible))))
    return 1;
  std::FILE* out = _wfopen(path, L"wb");
  if (out == nullptr) return 1;
  Walk(accessible, 0, out);
  accessible->Release();
  std::fclose(out);
  return 0;
}

const wchar_t* listen_path = nullptr;

void Write(const std::string& line) {
  if (std::FILE* out = _wfopen(listen_path, L"ab")) {
    std::fprintf(out, "%s\n", line.c_str());
    std::fclose(out);
  }
}

void CALLBACK Hear(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
  IAccessible* accessible = nullptr;
  VARIANT which;
  VariantInit(&which);
  if (FAILED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                       static_cast<DWORD>(child), &accessible, &which))) {
    Write("announcement without an object");
    return;
  }
  BSTR name = nullptr;
  if (FAILED(accessible->get_accName(which, &name))) name = nullptr;
  Write("announcement: " + Utf8(Taken(name)));
  accessible->Release();
  VariantClear(&which);
}

int Listen(HWND form, const wchar_t* path) {
  listen_path = path;
  DWORD process = 0;
  GetWindowThreadProcessId(form, &process);
  const HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                      &Hear, process, 0, WINEVENT_OUTOFCONTEXT);
  if (hook == nullptr) return 1;
  Write("listening");
  const UINT_PTR timer = SetTimer(nullptr, 0, 200, nullptr);
  const ULONGLONG end = GetTickCount64() + kListenMilliseconds;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && (!IsWindow(form) || GetTickCount64() > end)) break;
    DispatchMessageW(&message);
  }
  KillTimer(nullptr, timer);
  UnhookWinEvent(hook);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: msaa_reader dump|listen OUT\n");
    return 2;
  }
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  const HWND form = FindForm();
  int code = 1;
  if (form != nullptr) {
    const std::wstring mode = argv[1];
    code = mode == L"dump" ? Dump(form, argv[2]) : mode == L"listen" ? Listen(form, argv[2]) : 2;
  }
  CoUninitialize();
  return code;
}
