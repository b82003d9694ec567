/*
 * Answers WM_GETOBJECT with an accessibility object that wraps the system's own. SetReaderText
 * ties a text to a window through a window property, and AnswerReaderQuery finds it there, creates
 * the system's object and puts a ReaderAccessible around it. The wrapper answers for name, role
 * and description of the control itself and forwards the rest, including questions about child
 * elements. Its life is governed by COM reference counting and may outlast both the window and the
 * property. NotifyReaderTextChange reads the same property to decide whether a changed window text
 * matters to readers.
 */
#include "reader.h"

#include <oleacc.h>

#include <atomic>

#include "luntram/handler_border.h"

namespace luntram::win {
namespace {

constexpr wchar_t kReaderTextProperty[] = L"LuntramReaderText";

// The property holds the caller's pointer, not a copy, so the ReaderText must stay at its address
// while the property is set. Null means that the window has no reader text.
const ReaderText* ReaderTextOf(HWND window) {
  return static_cast<const ReaderText*>(GetPropW(window, kReaderTextProperty));
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// An empty text gives S_FALSE and a null string, the accessibility convention for "nothing to
// report", as distinct from a failure. The result is cleared first so that the caller never sees
// an unset pointer. On success the caller owns the string and frees it with SysFreeString.
HRESULT AllocateString(const std::wstring& text, BSTR* result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  if (text.empty()) return S_FALSE;
  *result = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *result != nullptr ? S_OK : E_OUTOFMEMORY;
}

std::wstring WindowText(HWND window) {
  // The extra character is room for the terminating null that GetWindowTextW writes. The reported
  // length may exceed the real one, so the text is cut to the count actually copied: for "12.5"
  // the buffer has 5 characters, 4 are copied and 4 remain. An empty text or a failed call copies
  // 0 and leaves an empty string.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The system's object with the name, role and description replaced; every
// other question goes to the system's object. A reader may hold it after
// the window has gone: it keeps its own copy of the text and asks the window
// only while it exists.
class ReaderAccessible final : public IAccessible {
 public:
  // Takes over the caller's reference to `standard` without an AddRef; the destructor gives it
  // back. The caller must therefore not release `standard` once the object exists.
  ReaderAccessible(HWND window, IAccessible* standard, const ReaderText& text)
      : window_(window), standard_(standard), text_(text) {}

  ReaderAccessible(const ReaderAccessible&) = delete;
  ReaderAccessible& operator=(const ReaderAccessible&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    // These three must lead to this object: handing out the system's object for any of them would
    // bypass the replaced name, role and description. One pointer serves all three because
    // IAccessible derives from IDispatch, which derives from IUnknown.
    if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IAccessible) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    // Further interfaces of the system's object (IEnumVARIANT over the
    // children, say) answer for it.
    return standard_->QueryInterface(id, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because the member is gone after the delete. Decrement and read
    // are one atomic step, so when two threads release at once, just one of them sees zero.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return standard_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return standard_->GetIDsOfNames(id, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argument_error) override {
    return standard_->Invoke(member, id, locale, flags, parameters, result, exception,
                             argument_error);
  }

  // IAccessible: the three answers of our own.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!IsSelf(child)) return standard_->get_accName(child, name);
    return AllocateString(text_.name, name);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!IsSelf(child)) return standard_->get_accRole(child, role);
    if (role == nullptr) return E_POINTER;
    VariantInit(role);
    role->vt = VT_I4;
    // The role travels by value inside the VARIANT, so the caller has nothing to free.
    role->lVal = text_.role;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    // Without the flag, the system's object describes the control as usual, even when the question
    // is about the control itself.
    if (!IsSelf(child) || !text_.text_is_description)
      return standard_->get_accDescription(child, description);
    // A reader that still holds the object after the window's destruction gets S_FALSE and no
    // text.
    if (!IsWindow(window_)) return AllocateString({}, description);
    return AllocateString(WindowText(window_), description);
  }

  // IAccessible: the system's answers.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return standard_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return standard_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return standard_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return standard_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return standard_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
    return standard_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return standard_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 private:
  // Private, so that the object can end only through Release and cannot be created on the stack or
  // deleted by other code.
  ~ReaderAccessible() { standard_->Release(); }

  // Starts at 1 for the creator, who owes one Release.
  std::atomic<ULONG> references_{1};
  HWND window_;
  IAccessible* standard_;
  // A copy, since the form may remove its own text while a reader still holds this object.
  const ReaderText text_;
};

}  // namespace

void SetReaderText(HWND window, const ReaderText& text) {
  SetPropW(window, kReaderTextProperty, const_cast<ReaderText*>(&text));
}

void RemoveReaderText(HWND window) { RemovePropW(window, kReaderTextProperty); }

LRESULT AnswerReaderQuery(HWND window, WPARAM wparam, LPARAM lparam) noexcept {
  const ReaderText* text = ReaderTextOf(window);
  // The object id is a signed 32-bit number, and in a 64-bit program it may arrive without sign
  // extension. OBJID_CLIENT is -4: an lparam of 0x00000000FFFFFFFC would differ from it as a
  // 64-bit value, but equals it after the cast. Other ids, such as the one for the caret or the
  // whole window, get 0.
  if (text == nullptr || static_cast<LONG>(lparam) != OBJID_CLIENT) return 0;
  return RunHandler(
      [&] {
        IAccessible* standard = nullptr;
        if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible,
                                             reinterpret_cast<void**>(&standard))))
          return LRESULT{0};
        auto* accessible = new ReaderAccessible(window, standard, *text);
        const LRESULT result = LresultFromObject(IID_IAccessible, wparam, accessible);
        // Gives up the creator's reference. LresultFromObject holds references of its own for as
        // long as the asker needs the object; if it failed, this call drops the last one and
        // deletes the wrapper, which releases the system's object too.
        accessible->Release();
        // A negative result is a failure code, which the asker must not take
        // for an object.
        return result > 0 ? result : LRESULT{0};
      },
      LRESULT{0});
}

void NotifyReaderTextChange(HWND window) {
  const ReaderText* text = ReaderTextOf(window);
  // Only a description taken from the window text changes with that text; name and role stay as
  // the form gave them, so other windows raise no event.
  if (text != nullptr && text->text_is_description)
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace luntram::win
