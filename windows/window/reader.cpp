/*
 * Answers screen readers' WM_GETOBJECT questions with accessible objects for the form, its
 * controls, the result table and the last announcement. AnswerReaderQuery serves a control that
 * has a reader text, ReaderForm::Answer the form; both wrap the system's standard object in a
 * WindowAccessible, which overrides some answers and forwards the rest. The table, its rows and
 * the announcement have no window of their own, so VirtualAccessible objects are made for them
 * when asked for. Window properties lead from a handle to its ReaderText or ReaderTree, and the
 * objects share ownership of the tree, whose `alive` flag outlasts the form.
 */
#include "reader.h"

#include <oleacc.h>

#include <atomic>
#include <cassert>
#include <new>
#include <optional>
#include <utility>

#include "luntram/handler_border.h"

namespace luntram::win {

namespace detail {

// What the form's objects share with the objects a reader may still hold
// after the form has gone: they answer nothing once `alive` is false.
struct ReaderTree : std::enable_shared_from_this<ReaderTree> {
  HWND form = nullptr;
  // Reading order. Child number n of the form is children[n - 1], and the table follows as number
  // size() + 1.
  std::vector<HWND> children;
  // Row first, then column: grid[0] is the header row, and column 0 of a later row holds the panel
  // that names the row.
  ReaderForm::Grid grid{};
  // Replaced by each Announce and read when a reader asks, so a late question gets the newest
  // text.
  std::wstring announcement;
  // Needed beside IsWindow: the ReaderForm may end while its window still exists, and the system
  // can give an old handle value to a new window.
  bool alive = true;
};

}  // namespace detail

namespace {

using detail::ReaderTree;

// Holds a plain ReaderText pointer that the window does not own; a window without this property
// has no answers of its own here.
constexpr wchar_t kReaderTextProperty[] = L"LuntramReaderText";
// Holds a plain ReaderTree pointer on the form's window; ~ReaderForm removes it before letting go
// of its share of the tree.
constexpr wchar_t kReaderTreeProperty[] = L"LuntramReaderTree";

ReaderText* ReaderTextOf(HWND window) {
  return static_cast<ReaderText*>(GetPropW(window, kReaderTextProperty));
}

// The tree of the form that `window` belongs to (the form itself or one of
// its descendants), or null.
std::shared_ptr<ReaderTree> TreeOf(HWND window) {
  // The parent of a top-level window is the desktop, so the walk has to stop there as well as at
  // null.
  const HWND desktop = GetDesktopWindow();
  // GA_PARENT follows parents, not owners. A panel inside a group frame reaches the form in two
  // steps: frame, then form.
  for (HWND at = window; at != nullptr && at != desktop; at = GetAncestor(at, GA_PARENT)) {
    // shared_from_this turns the property's plain pointer into a share of the tree, so the
    // caller's object can outlive the form. It works because the tree is made by make_shared.
    if (auto* tree = static_cast<ReaderTree*>(GetPropW(at, kReaderTreeProperty)))
      return tree->shared_from_this();
  }
  // Null is a valid outcome: WindowAccessible then gives its reader text but no table places or
  // children of ours.
  return nullptr;
}

// Zero-based, unlike the child numbers of IAccessible, which begin at 1.
struct GridPlace {
  int row = 0;
  std::size_t column = 0;
};

// Place() asks this for a live window only, so a null handle in the grid can never be taken for a
// match.
std::optional<GridPlace> PlaceOf(const ReaderTree& tree, HWND window) {
  for (int row = 0; row < form::kTableRows; ++row) {
    for (std::size_t column = 0; column < form::kTableColumns; ++column) {
      if (tree.grid[std::size_t(row)][column] == window) return GridPlace{row, column};
    }
  }
  return std::nullopt;
}

// The type is checked before lVal is read, because the other members of a VARIANT share its
// storage.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// A COM method lets no exception out.
template <class Work>
HRESULT Guarded(Work&& work) noexcept {
  // Work may allocate strings, vectors and objects. Running out of memory keeps its own code, and
  // other exceptions become E_FAIL.
  try {
    return std::forward<Work>(work)();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT AllocateString(const std::wstring& text, BSTR* result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  // An empty text is answered as "no such information": a null string with S_FALSE, not an
  // allocated string of length zero.
  if (text.empty()) return S_FALSE;
  *result = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  // The string now belongs to the asker, who frees it with SysFreeString.
  return *result != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT AnswerLong(long value, VARIANT* result) {
  if (result == nullptr) return E_POINTER;
  // VariantInit does not free earlier contents: the result is a pure output, which the asker may
  // pass in uninitialised.
  VariantInit(result);
  result->vt = VT_I4;
  result->lVal = value;
  return S_OK;
}

// Takes the reference that `object` holds.
HRESULT AnswerObject(IDispatch* object, VARIANT* result) {
  if (result == nullptr) {
    // The reference was already handed over, so it must be dropped even when there is nowhere to
    // put the object.
    if (object != nullptr) object->Release();
    return E_POINTER;
  }
  VariantInit(result);
  // No object, such as no neighbour in that direction, leaves an empty VARIANT and S_FALSE, which
  // is not an error.
  if (object == nullptr) return S_FALSE;
  result->vt = VT_DISPATCH;
  // No AddRef here: the reference taken from the caller passes on to the asker.
  result->pdispVal = object;
  return S_OK;
}

HRESULT AnswerNothing(VARIANT* result) {
  if (result == nullptr) return E_POINTER;
  VariantInit(result);
  return S_FALSE;
}

std::wstring WindowText(HWND window) {
  // One unit more than the length, for the terminating null that GetWindowTextW writes. For "12.5"
  // the buffer has 5 units and 4 are copied.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  // Cut to the count really copied, which drops the terminator and allows for a reported length
  // larger than the text.
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ChosenItem(HWND list) {
  const LRESULT item = SendMessageW(list, CB_GETCURSEL, 0, 0);
  // CB_ERR means that no item is chosen; the value is then empty.
  if (item == CB_ERR) return {};
  std::wstring text(
      static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, WPARAM(item), 0)) + 1, L'\0');
  // CB_GETLBTEXT returns the length without the terminator, so the spare unit goes again.
  text.resize(static_cast<std::size_t>(
      SendMessageW(list, CB_GETLBTEXT, WPARAM(item), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// The system's object for the client area of `window`: ours when the window
// has a reader text or is the form.
IDispatch* ClientObject(HWND window) {
  IDispatch* object = nullptr;
  // The call sends WM_GETOBJECT to the window. That is how a control of ours comes back as a
  // WindowAccessible without being built here directly. The caller owns the reference returned.
  if (window == nullptr || FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IDispatch,
                                                             reinterpret_cast<void**>(&object))))
    return nullptr;
  return object;
}

RECT UnionOfWindows(const HWND* first, std::size_t count) {
  // UnionRect ignores an empty rectangle, so starting from zeros does not pull the result towards
  // the screen's origin. (10,10,50,30) and (50,10,90,30) give (10,10,90,30).
  RECT all{};
  for (std::size_t i = 0; i < count; ++i) {
    RECT one;
    // A window whose rectangle cannot be read is left out and does not spoil the rest.
    if (GetWindowRect(first[i], &one)) UnionRect(&all, &all, &one);
  }
  return all;
}

// Turns screen edges into the position and size that accLocation reports: left 10 and right 90
// become left 10 and width 80.
HRESULT AnswerLocation(const RECT& rect, long* left, long* top, long* width, long* height) {
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
  *left = rect.left;
  *top = rect.top;
  *width = rect.right - rect.left;
  *height = rect.bottom - rect.top;
  return S_OK;
}

// IUnknown and IDispatch of our objects: readers use IAccessible's methods
// directly, not through late binding.
template <class Interface>
class ComObject : public Interface {
 public:
  ComObject() = default;
  ComObject(const ComObject&) = delete;
  // A copy would carry a reference count that belongs to the holders of another object.
  ComObject& operator=(const ComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    // One pointer serves all three, since IAccessible derives from IDispatch and that from
    // IUnknown. It also keeps the COM rule that an object has a single IUnknown identity.
    if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IAccessible) {
      *object = static_cast<IAccessible*>(this);
      // The asker gets a reference of its own, in addition to the one it asked through.
      this->AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // Kept in a local because the count is gone with the object once it has been deleted.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  // Protected, so that outside code ends an object through Release; virtual, because Release
  // deletes through this base type.
  virtual ~ComObject() = default;

 private:
  // Starts at 1: whoever writes `new` holds the first reference, so a new object can be returned
  // without AddRef.
  std::atomic<ULONG> references_{1};
};

// An object of the table or the announcement, which no window stands for.
// Children are objects of their own (never child identifiers), so a question
// about a child identifier other than CHILDID_SELF is refused.
class VirtualAccessible : public ComObject<IAccessible> {
 public:
  // Taking a share of the tree keeps `alive` readable for as long as a reader holds the object.
  explicit VirtualAccessible(std::shared_ptr<const ReaderTree> tree) : tree_(std::move(tree)) {}

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (parent == nullptr) return E_POINTER;
    *parent = nullptr;
    // The output is cleared before this test, so a reader that ignores the failure code finds null
    // and not a stray pointer.
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    return Guarded([&] {
      *parent = Parent();
      return *parent != nullptr ? S_OK : S_FALSE;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    // After the form has ended this still succeeds, with a count of 0, where the other tree
    // questions fail as not connected.
    if (count == nullptr) return E_POINTER;
    *count = Alive() ? ChildCount() : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    // Valid numbers run from 1 to ChildCount(). CHILDID_SELF is 0 and is refused too, as are all
    // numbers on an object without children.
    if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > ChildCount()) return E_INVALIDARG;
    return Guarded([&] {
      *object = Child(child.lVal);
      return *object != nullptr ? S_OK : S_FALSE;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (name != nullptr) *name = nullptr;
    if (!IsSelf(child)) return E_INVALIDARG;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    // A null `name` is caught inside AllocateString, which returns E_POINTER.
    return Guarded([&] { return AllocateString(Name(), name); });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (value != nullptr) *value = nullptr;
    return IsSelf(child) ? S_FALSE : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    if (description != nullptr) *description = nullptr;
    return IsSelf(child) ? S_FALSE : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    // No Alive() test: each role is a constant that needs neither tree nor window.
    return AnswerLong(Role(), role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    // State() may ask a window whether it is visible, so the form has to exist.
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    return AnswerLong(State(), state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
    if (help != nullptr) *help = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    if (file != nullptr) *file = nullptr;
    if (topic != nullptr) *topic = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override {
    if (shortcut != nullptr) *shortcut = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return AnswerNothing(child); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return AnswerNothing(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* action) override {
    if (action != nullptr) *action = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    return AnswerLocation(Bounds(), left, top, width, height);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    if (!IsSelf(start)) return E_INVALIDARG;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    // Navigate returns a new reference; AnswerObject passes it on, or releases it when `end` is
    // null.
    return Guarded([&] { return AnswerObject(Navigate(direction), end); });
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    const POINT point{left, top};
    const RECT bounds = Bounds();
    // A point outside the object gives an empty VARIANT and S_FALSE.
    if (!PtInRect(&bounds, point)) return AnswerNothing(child);
    return Guarded([&] {
      // Child(i) returns a new reference on each turn. It ends either with the asker, through
      // AnswerObject, or in the Release at the bottom of the loop.
      for (long i = 1; i <= ChildCount(); ++i) {
        IDispatch* object = Child(i);
        if (object == nullptr) continue;
        IAccessible* accessible = nullptr;
        // Stays empty when the child cannot tell its place. PtInRect is false for an empty
        // rectangle, so such a child is passed over.
        RECT rect{};
        if (SUCCEEDED(
                object->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&accessible)))) {
          long x = 0, y = 0, width = 0, height = 0;
          VARIANT self;
          VariantInit(&self);
          self.vt = VT_I4;
          self.lVal = CHILDID_SELF;
          // accLocation gives sizes while PtInRect wants edges: x 100 and width 60 become left 100
          // and right 160. The right and bottom edges themselves lie outside.
          if (SUCCEEDED(accessible->accLocation(&x, &y, &width, &height, self)))
            rect = {x, y, x + width, y + height};
          accessible->Release();
        }
        // The first child that contains the point is the answer. The search goes one level deep:
        // the table answers with a row, and the row, when asked, with a cell.
        if (PtInRect(&rect, point)) return AnswerObject(object, child);
        object->Release();
      }
      // Inside the bounds but in no child, for example in a gap between panels: the object itself
      // is hit.
      return AnswerLong(CHILDID_SELF, child);
    });
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 protected:
  const ReaderTree& Tree() const { return *tree_; }
  const std::shared_ptr<const ReaderTree>& SharedTree() const { return tree_; }
  // The flag is tested first, so the form's handle is no longer consulted once the ReaderForm has
  // ended.
  bool Alive() const { return tree_->alive && IsWindow(tree_->form); }

  // New references, or null.
  virtual IDispatch* Parent() const = 0;
  // With this default and the null Child and Navigate, a derived class that overrides none of them
  // is a leaf without neighbours.
  virtual long ChildCount() const { return 0; }
  // index in 1..ChildCount()
  virtual IDispatch* Child(long) const { return nullptr; }
  virtual IDispatch* Navigate(long) const { return nullptr; }
  virtual std::wstring Name() const = 0;
  virtual long Role() const = 0;
  virtual long State() const = 0;
  virtual RECT Bounds() const = 0;

 private:
  // Const, since these objects only read the tree; ReaderForm is the one that changes it.
  std::shared_ptr<const ReaderTree> tree_;
};

// Gives 0 or one flag, ready to be combined with other state flags. IsWindowVisible is also false
// when a parent is hidden, so hiding the form hides the table for readers.
long Visibility(HWND window) { return IsWindowVisible(window) ? 0 : STATE_SYSTEM_INVISIBLE; }

// Declared ahead because tables make rows and rows make tables; the body needs the complete
// RowAccessible.
IDispatch* NewRow(const std::shared_ptr<const ReaderTree>& tree, int row);

// The result table: the header row and one row per ladder level.
class TableAccessible final : public VirtualAccessible {
 public:
  using VirtualAccessible::VirtualAccessible;

 private:
  IDispatch* Parent() const override { return ClientObject(Tree().form); }
  long ChildCount() const override { return form::kTableRows; }
  // Child number 1 is row 0, the header row.
  IDispatch* Child(long index) const override { return NewRow(SharedTree(), int(index) - 1); }
  IDispatch* Navigate(long direction) const override {
    if (direction == NAVDIR_FIRSTCHILD) return Child(1);
    if (direction == NAVDIR_LASTCHILD) return Child(ChildCount());
    return nullptr;
  }
  std::wstring Name() const override { return {}; }
  long Role() const override { return ROLE_SYSTEM_TABLE; }
  // The top left panel stands for the whole table here: it alone decides whether the table counts
  // as visible.
  long State() const override { return STATE_SYSTEM_READONLY | Visibility(Tree().grid[0][0]); }
  RECT Bounds() const override {
    // Reads the cells of all rows as one run of handles, so the grid has to stay contiguous in
    // memory.
    return UnionOfWindows(Tree().grid[0].data(), form::kTableRows * form::kTableColumns);
  }
};

// One line of the table, named as its row header is.
class RowAccessible final : public VirtualAccessible {
 public:
  // `row` must lie in 0..kTableRows - 1, as Cells() indexes the grid unchecked; NewRow sees to
  // that.
  RowAccessible(std::shared_ptr<const ReaderTree> tree, int row)
      : VirtualAccessible(std::move(tree)), row_(row) {}

 private:
  const std::array<HWND, form::kTableColumns>& Cells() const {
    return Tree().grid[std::size_t(row_)];
  }
  // A fresh table object for each question. Two of them differ as pointers but give the same
  // answers, because they read the same tree.
  IDispatch* Parent() const override { return new TableAccessible(SharedTree()); }
  long ChildCount() const override { return form::kTableColumns; }
  IDispatch* Child(long index) const override {
    // Cells are real windows, so their own objects are returned. Number 1 is column 0; the callers
    // have already limited the index to 1..ChildCount().
    return ClientObject(Cells()[std::size_t(index) - 1]);
  }
  IDispatch* Navigate(long direction) const override {
    switch (direction) {
      case NAVDIR_NEXT:
      case NAVDIR_DOWN:
        // Stepping past the last row needs no test here: NewRow returns null and the reader is
        // told that nothing follows.
        return NewRow(SharedTree(), row_ + 1);
      case NAVDIR_PREVIOUS:
      case NAVDIR_UP:
        return NewRow(SharedTree(), row_ - 1);
      case NAVDIR_FIRSTCHILD:
        return Child(1);
      case NAVDIR_LASTCHILD:
        return Child(ChildCount());
      default:
        return nullptr;
    }
  }
  std::wstring Name() const override {
    // The header row stays without a name; its first cell does not name a line of results.
    if (row_ == 0) return {};
    // Looked up anew each time, so the name follows the panel's present reader text. A panel
    // without one leaves the row unnamed.
    const ReaderText* header = ReaderTextOf(Cells()[0]);
    return header != nullptr ? header->name : std::wstring();
  }
  long Role() const override { return ROLE_SYSTEM_ROW; }
  long State() const override { return STATE_SYSTEM_READONLY | Visibility(Cells()[0]); }
  RECT Bounds() const override { return UnionOfWindows(Cells().data(), Cells().size()); }

  int row_;
};

IDispatch* NewRow(const std::shared_ptr<const ReaderTree>& tree, int row) {
  // Rejects both ends of row navigation: -1 above the header row and kTableRows below the last
  // row.
  if (row < 0 || row >= form::kTableRows) return nullptr;
  return new RowAccessible(tree, row);
}

// The last announcement, as a status line of the form.
class AnnouncementAccessible final : public VirtualAccessible {
 public:
  using VirtualAccessible::VirtualAccessible;

 private:
  IDispatch* Parent() const override { return ClientObject(Tree().form); }
  // The text at the time of the question, not of the event: after two quick announcements a reader
  // may get the second one twice.
  std::wstring Name() const override { return Tree().announcement; }
  long Role() const override { return ROLE_SYSTEM_STATUSBAR; }
  long State() const override { return STATE_SYSTEM_READONLY; }
  RECT Bounds() const override {
    RECT client{};
    GetClientRect(Tree().form, &client);
    // A RECT is two points. Mapping to null gives screen coordinates, in which accLocation
    // reports.
    MapWindowPoints(Tree().form, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
  }
};

// The system's object for a window's client area with our answers: for a
// control, its reader text; for the form, its children with the table; for a
// table panel, its row as parent and its neighbours in the table. Every other
// question goes to the system's object. A reader may hold it after the
// window has gone: it keeps its own copy of the text and asks the window
// only while it exists.
class WindowAccessible final : public ComObject<IAccessible> {
 public:
  // Takes over the caller's reference to `standard`, released in the destructor. `text` is empty
  // for the form, and `tree` is null for a window outside such a form.
  WindowAccessible(HWND window, IAccessible* standard, std::optional<ReaderText> text,
                   std::shared_ptr<const ReaderTree> tree)
      : window_(window), standard_(standard), text_(std::move(text)), tree_(std::move(tree)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IAccessible)
      return ComObject::QueryInterface(id, object);
    // The system's enumeration would list its children, not ours.
    if (id == IID_IEnumVARIANT && OwnsChildren()) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    // Other interfaces are served by the system's object itself, including its enumeration when
    // the children are the system's too.
    return standard_->QueryInterface(id, object);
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

  // IAccessible: our own answers.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    // The form has no reader text, so its name stays the system's, as do questions about child
    // identifiers.
    if (!IsSelf(child) || !text_) return standard_->get_accName(child, name);
    return Guarded([&] { return AllocateString(text_->name, name); });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!IsSelf(child) || !text_) return standard_->get_accRole(child, role);
    return AnswerLong(text_->role, role);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    // Value::System marks a control whose value the system's object reports well enough by itself.
    if (!IsSelf(child) || !text_ || text_->value == ReaderText::Value::System)
      return standard_->get_accValue(child, value);
    return Guarded([&] {
      // The value is not part of the copied text, so once the window has gone there is none: a
      // null string and S_FALSE.
      if (!IsWindow(window_)) return AllocateString({}, value);
      return AllocateString(
          text_->value == ReaderText::Value::ChosenItem ? ChosenItem(window_) : WindowText(window_),
          value);
    });
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    if (!IsSelf(child) || !text_) return standard_->get_accDescription(child, description);
    return Guarded([&] {
      // The description can change through SetReaderDescription after this object was made, so the
      // window's present one is preferred. The copy serves when the window or its property has
      // gone.
      const ReaderText* live = IsWindow(window_) ? ReaderTextOf(window_) : nullptr;
      return AllocateString(live != nullptr ? live->description : text_->description, description);
    });
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (parent == nullptr) return E_POINTER;
    *parent = nullptr;
    if (!IsWindow(window_)) return standard_->get_accParent(parent);
    return Guarded([&] {
      // A table panel's real parent window is not what a reader should see: it gets the row, whose
      // parent is the table and then the form.
      if (const std::optional<GridPlace> place = Place()) {
        *parent = NewRow(tree_, place->row);
      } else if (tree_ != nullptr && window_ != tree_->form) {
        *parent = ClientObject(GetAncestor(window_, GA_PARENT));
      } else {
        // Reached for the form itself and for a window without a tree.
        return standard_->get_accParent(parent);
      }
      return *parent != nullptr ? S_OK : S_FALSE;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    // Decided anew at each call: when the form has ended, the questions about children fall back
    // to the system's object.
    if (!OwnsChildren()) return standard_->get_accChildCount(count);
    if (count == nullptr) return E_POINTER;
    return Guarded([&] {
      *count = static_cast<long>(Children().size()) + (IsForm() ? 1 : 0);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    if (!OwnsChildren()) return standard_->get_accChild(child, object);
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    return Guarded([&] {
      *object = ChildObject(child);
      // A number out of range and a child window that yields no object are answered alike.
      return *object != nullptr ? S_OK : E_INVALIDARG;
    });
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    if (!IsSelf(start) || !IsWindow(window_)) return standard_->accNavigate(direction, start, end);
    return Guarded([&] {
      // For a table panel all directions are settled in the grid, so a move off its edge ends
      // there and does not lead to some sibling window.
      if (const std::optional<GridPlace> place = Place())
        return AnswerObject(Neighbour(*place, direction), end);
      if (OwnsChildren() && (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD)) {
        // The form counts the table as one more child: with 5 controls the count is 6, and
        // NAVDIR_LASTCHILD leads to the table as number 6.
        const long count = static_cast<long>(Children().size()) + (IsForm() ? 1 : 0);
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = direction == NAVDIR_FIRSTCHILD ? 1 : count;
        return AnswerObject(count > 0 ? ChildObject(index) : nullptr, end);
      }
      return standard_->accNavigate(direction, start, end);
    });
  }

  // IAccessible: the system's answers.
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
  // Gives back the reference that CreateStdAccessibleObject returned.
  ~WindowAccessible() override { standard_->Release(); }

  // Tests the window itself, not the form: a single control may be destroyed while the form lives
  // on.
  bool Alive() const { return tree_ != nullptr && tree_->alive && IsWindow(window_); }
  bool IsForm() const { return tree_ != nullptr && window_ == tree_->form; }
  std::optional<GridPlace> Place() const {
    return Alive() ? PlaceOf(*tree_, window_) : std::nullopt;
  }

  // The form lists its controls and the table; a group frame the controls
  // it holds. Everything else keeps the system's children.
  bool OwnsChildren() const {
    if (!Alive()) return false;
    if (IsForm()) return true;
    for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      // One child with a reader text is enough to take over the whole list; children without one
      // are then left out by Children().
      if (ReaderTextOf(child) != nullptr) return true;
    }
    return false;
  }
  // In the order they were made, which is the reading order: the system
  // keeps the last made on top.
  std::vector<HWND> Children() const {
    if (IsForm()) return tree_->children;
    std::vector<HWND> children;
    const HWND first = GetWindow(window_, GW_CHILD);
    // Starts at the bottom of the stacking order and climbs. Controls made as A, B, C are stacked
    // C, B, A from the top, so this yields A, B, C.
    for (HWND child = first != nullptr ? GetWindow(first, GW_HWNDLAST) : nullptr; child != nullptr;
         child = GetWindow(child, GW_HWNDPREV)) {
      if (ReaderTextOf(child) != nullptr) children.push_back(child);
    }
    return children;
  }
  IDispatch* ChildObject(const VARIANT& child) const {
    // Refusing numbers below 1 also keeps the subtraction below from turning into a huge unsigned
    // index.
    if (child.vt != VT_I4 || child.lVal < 1) return nullptr;
    const std::vector<HWND> children = Children();
    const auto index = static_cast<std::size_t>(child.lVal - 1);
    if (index < children.size()) return ClientObject(children[index]);
    // One past the last control is the table, matching the extra child in get_accChildCount.
    if (IsForm() && index == children.size()) return new TableAccessible(tree_);
    return nullptr;
  }
  IDispatch* Neighbour(const GridPlace& place, long direction) const {
    int row = place.row;
    // Signed, so that a step left from column 0 gives -1 and is caught below; an unsigned column
    // would wrap round.
    auto column = static_cast<int>(place.column);
    switch (direction) {
      case NAVDIR_LEFT:
      case NAVDIR_PREVIOUS:
        --column;
        break;
      case NAVDIR_RIGHT:
      case NAVDIR_NEXT:
        ++column;
        break;
      case NAVDIR_UP:
        --row;
        break;
      case NAVDIR_DOWN:
        ++row;
        break;
      default:
        // A panel has no children in the table, so first and last child lead nowhere.
        return nullptr;
    }
    // Moves do not wrap: right of the last column is nothing, not the next row's first cell.
    if (row < 0 || row >= form::kTableRows || column < 0 ||
        column >= static_cast<int>(form::kTableColumns))
      return nullptr;
    return ClientObject(tree_->grid[std::size_t(row)][std::size_t(column)]);
  }

  // May outlive its window, hence the IsWindow tests before it is used.
  HWND window_;
  IAccessible* standard_;
  // A copy, because the ReaderText behind the window's property may have gone while a reader still
  // holds this object.
  const std::optional<ReaderText> text_;
  const std::shared_ptr<const ReaderTree> tree_;
};

// Hands `accessible` to the asker; takes its reference.
LRESULT Hand(IAccessible* accessible, WPARAM wparam) {
  // LresultFromObject keeps what it needs for the asker, so our reference is dropped whether it
  // succeeds or not. `wparam` has to be the one that came with WM_GETOBJECT.
  const LRESULT result = LresultFromObject(IID_IAccessible, wparam, accessible);
  accessible->Release();
  // A negative result is a failure code, which the asker must not take for
  // an object.
  return result > 0 ? result : LRESULT{0};
}

LRESULT AnswerClient(HWND window, WPARAM wparam, std::optional<ReaderText> text) {
  IAccessible* standard = nullptr;
  // Returning 0 means "no answer"; the controls' window procedures then let the default handling
  // reply.
  if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible,
                                       reinterpret_cast<void**>(&standard))))
    return 0;
  return Hand(new WindowAccessible(window, standard, std::move(text), TreeOf(window)), wparam);
}

}  // namespace

// Stores the address and not a copy: `text` must stay in place until RemoveReaderText is called or
// the window has gone.
void SetReaderText(HWND window, ReaderText& text) { SetPropW(window, kReaderTextProperty, &text); }

// Due before the text ends, or later questions would read through a dangling pointer.
void RemoveReaderText(HWND window) { RemovePropW(window, kReaderTextProperty); }

LRESULT AnswerReaderQuery(HWND window, WPARAM wparam, LPARAM lparam) noexcept {
  const ReaderText* text = ReaderTextOf(window);
  // Object identifiers are negative 32-bit numbers, and `lparam` may arrive with or without sign
  // extension. The cast makes 0x00000000FFFFFFFC and 0xFFFFFFFFFFFFFFFC the same: -4,
  // OBJID_CLIENT.
  if (text == nullptr || static_cast<LONG>(lparam) != OBJID_CLIENT) return 0;
  // Passing *text copies it into the new object. A failure goes to the failure sink, and the asker
  // gets 0.
  return RunHandler([&] { return AnswerClient(window, wparam, *text); }, LRESULT{0});
}

// Call it after the text has changed, as the WM_SETTEXT handler does, since a reader may fetch the
// value at once. Controls whose value is not their window text raise no event here.
void NotifyReaderTextChange(HWND window) {
  const ReaderText* text = ReaderTextOf(window);
  if (text != nullptr && text->value == ReaderText::Value::WindowText)
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

void SetReaderDescription(HWND window, std::wstring description) {
  ReaderText* text = ReaderTextOf(window);
  // The window must have been given its text through SetReaderText first.
  assert(text != nullptr);
  // Setting the same description again raises no event, so a reader has no cause to repeat it.
  if (text->description == description) return;
  // Stored before the event, because a reader may answer the event by asking for the description.
  text->description = std::move(description);
  NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

ReaderForm::ReaderForm(HWND form, std::vector<HWND> children, const Grid& table)
    : form_(form), tree_(std::make_shared<ReaderTree>()) {
  tree_->form = form;
  tree_->children = std::move(children);
  tree_->grid = table;
  // Published last, when the tree is filled, so that TreeOf never finds a half-built one.
  SetPropW(form_, kReaderTreeProperty, tree_.get());
}

ReaderForm::~ReaderForm() {
  // Objects still held by readers keep the tree itself; from here on the flag makes them stop
  // using its windows.
  tree_->alive = false;
  RemovePropW(form_, kReaderTreeProperty);
}

LRESULT ReaderForm::Answer(WPARAM wparam, LPARAM lparam) noexcept {
  const auto id = static_cast<LONG>(lparam);
  // Two identifiers are served: the form's client area and the announcement. For others 0 leaves
  // the reply to the caller.
  if (id != OBJID_CLIENT && id != kAnnouncementObjectId) return 0;
  return RunHandler(
      [&] {
        // A reader arrives here with the identifier it received in the event that Announce raises.
        if (id == kAnnouncementObjectId) return Hand(new AnnouncementAccessible(tree_), wparam);
        // No reader text for the form: its name and role stay the system's, while its children
        // come from the tree.
        return AnswerClient(form_, wparam, std::nullopt);
      },
      LRESULT{0});
}

void ReaderForm::Announce(std::wstring text) {
  // The text has to be in place before the event, which prompts readers to fetch it. Unlike a
  // description, a repeated text is announced again.
  tree_->announcement = std::move(text);
  NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, form_, kAnnouncementObjectId, CHILDID_SELF);
}

}  // namespace luntram::win
