/*
 * Implements menu handles as heap MenuData objects whose pointers are registered in a live set, so
 * IsMenu can refuse destroyed or foreign handles without touching them. Each menu holds a vector
 * of items, and a popup item holds the handle of the child menu it opens. The free functions find
 * an item through FindItem, either by position or by a recursive search for a command id, and then
 * read or rewrite it in place. CMenu binds to a handle through the MenuData's permanent pointer,
 * and FromHandle creates a temporary CMenu that the MenuData owns. LoadMenuW fills a new menu bar
 * from a template resource, one level at a time.
 */
#include "platform/ui/Menu.h"

#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/res/ResourceLookup.h"
#include "platform/ui/MenuTemplate.h"

namespace {

// The flags an item keeps; the others (MF_BYPOSITION, ...) only steer the call.
constexpr UINT kItemFlags = MF_GRAYED | MF_DISABLED | MF_BITMAP | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK |
                            MF_MENUBREAK | MF_OWNERDRAW | MF_USECHECKBITMAPS | MF_SEPARATOR | MF_DEFAULT;

// For an MF_POPUP item both popup and id hold the child handle; a separator keeps id 0 and no
// text.
struct MenuItem {
  UINT flags = 0;
  UINT_PTR id = 0;
  CString text;
  ULONG_PTR data = 0;
  HMENU popup = nullptr;
};

}  // namespace

// permanent is the CMenu that Attach bound; temporary is the object FromHandle made, deleted
// together with this data.
struct MenuData {
  bool isPopup = false;
  std::vector<MenuItem> items;
  CMenu* permanent = nullptr;
  std::unique_ptr<CMenu> temporary;
};

namespace {

// Holds every handle created and not yet destroyed; IsMenu only looks up the pointer value and
// never dereferences it.
std::unordered_set<HMENU>& LiveMenus() {
  static std::unordered_set<HMENU> menus;
  return menus;
}

HMENU NewMenu(bool popup) {
  HMENU menu = new MenuData;
  menu->isPopup = popup;
  LiveMenus().insert(menu);
  return menu;
}

// Stores the owning menu and an index rather than an item pointer, and operator-> indexes again on
// each use; it stays valid only until that menu's item vector changes. A null menu means not
// found.
struct ItemRef {
  HMENU menu = nullptr;
  std::size_t index = 0;
  MenuItem* operator->() const { return &menu->items[index]; }
  explicit operator bool() const { return menu != nullptr; }
};

// By command: the first item with the id, searching each popup where it is met.
ItemRef FindById(HMENU menu, UINT id) {
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    const MenuItem& item = menu->items[i];
    if (item.popup && IsMenu(item.popup)) {
      if (ItemRef found = FindById(item.popup, id)) return found;
    } else if (item.id == id) {
      return {menu, i};
    }
  }
  return {};
}

ItemRef FindItem(HMENU menu, UINT item, UINT flags) {
  if (!IsMenu(menu)) return {};
  // UINT positions cannot be negative, so one bound check covers every bad position.
  if (flags & MF_BYPOSITION) return item < menu->items.size() ? ItemRef{menu, item} : ItemRef{};
  return FindById(menu, item);
}

// Masking with kItemFlags keeps lookup-only flags such as MF_BYPOSITION out of the stored item.
// For an owner-drawn item the item pointer is kept as a number, and its text is not copied.
MenuItem MakeItem(UINT flags, UINT_PTR id, LPCWSTR item) {
  MenuItem made;
  made.flags = flags & kItemFlags;
  if (flags & MF_POPUP) {
    made.popup = reinterpret_cast<HMENU>(id);
    made.id = id;
  } else {
    made.id = (flags & MF_SEPARATOR) ? 0 : id;
  }
  if (flags & MF_OWNERDRAW)
    made.data = reinterpret_cast<ULONG_PTR>(item);
  else if (!(flags & MF_SEPARATOR) && item)
    made.text = item;
  return made;
}

// Only popup items are checked: their id must be a live menu handle.
bool IsValidPopupArgument(UINT flags, UINT_PTR id) {
  return !(flags & MF_POPUP) || IsMenu(reinterpret_cast<HMENU>(id));
}

}  // namespace

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL IsMenu(HMENU menu) { return menu && LiveMenus().count(menu) != 0; }

// Erasing the handle from the live set before the recursion makes a popup reached twice, or a menu
// that contains itself, get destroyed once, because the later calls fail IsMenu.
BOOL DestroyMenu(HMENU menu) {
  if (!IsMenu(menu)) return FALSE;
  LiveMenus().erase(menu);
  for (MenuItem& item : menu->items)
    if (item.popup) DestroyMenu(item.popup);
  // Both bound objects lose their handle, so neither destroys it again; the temporary one is
  // deleted with the data below, and its destructor then finds no handle.
  if (menu->permanent) menu->permanent->m_hMenu = nullptr;
  if (menu->temporary) menu->temporary->m_hMenu = nullptr;
  delete menu;
  return TRUE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR item) {
  if (!IsMenu(menu) || !IsValidPopupArgument(flags, id)) return FALSE;
  menu->items.push_back(MakeItem(flags, id, item));
  return TRUE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR item) {
  if (!IsMenu(menu) || !IsValidPopupArgument(flags, id)) return FALSE;
  if (!(flags & MF_BYPOSITION)) {
    ItemRef at = FindById(menu, position);
    if (!at) return FALSE;
    // The new item goes before the found one in the menu that holds it, which may be a popup found
    // by the search.
    at.menu->items.insert(at.menu->items.begin() + std::ptrdiff_t(at.index), MakeItem(flags, id, item));
    return TRUE;
  }
  // A position past the end appends: with 3 items, position 99 gives index 3.
  std::size_t index = std::min<std::size_t>(position, menu->items.size());
  menu->items.insert(menu->items.begin() + std::ptrdiff_t(index), MakeItem(flags, id, item));
  return TRUE;
}

BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR item) {
  // The whole item is replaced, so any state not passed in flags, such as MF_CHECKED, is lost.
  ItemRef at = FindItem(menu, position, flags);
  if (!at || !IsValidPopupArgument(flags, id)) return FALSE;
  MenuItem made = MakeItem(flags, id, item);
  // A popup that the item no longer opens is destroyed, as on the platform.
  if (at->popup && at->popup != made.popup) DestroyMenu(at->popup);
  *at.operator->() = std::move(made);
  return TRUE;
}

// Unlike DeleteMenu, the popup the item opens stays alive, and the caller keeps its handle.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  ItemRef at = FindItem(menu, position, flags);
  if (!at) return FALSE;
  at.menu->items.erase(at.menu->items.begin() + std::ptrdiff_t(at.index));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  ItemRef at = FindItem(menu, position, flags);
  if (!at) return FALSE;
  // The popup handle is read before the erase, because the ItemRef's index no longer names this
  // item afterwards.
  HMENU popup = at->popup;
  at.menu->items.erase(at.menu->items.begin() + std::ptrdiff_t(at.index));
  if (popup) DestroyMenu(popup);
  return TRUE;
}

int GetMenuItemCount(HMENU menu) { return IsMenu(menu) ? int(menu->items.size()) : -1; }

UINT GetMenuItemID(HMENU menu, int position) {
  // Out-of-range positions give the same 0xFFFFFFFF as a popup item.
  if (!IsMenu(menu) || position < 0 || std::size_t(position) >= menu->items.size()) return 0xFFFFFFFF;
  const MenuItem& item = menu->items[std::size_t(position)];
  return item.popup ? 0xFFFFFFFF : UINT(item.id);
}

HMENU GetSubMenu(HMENU menu, int position) {
  if (!IsMenu(menu) || position < 0 || std::size_t(position) >= menu->items.size()) return nullptr;
  HMENU popup = menu->items[std::size_t(position)].popup;
  // A popup destroyed elsewhere reads as no submenu.
  return IsMenu(popup) ? popup : nullptr;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  ItemRef at = FindItem(menu, item, flags);
  if (!at) return MENU_ITEM_NOT_FOUND;
  // A popup packs its child count above bit 8 and keeps only the low byte of its flags: 3 children
  // and MF_POPUP (0x10) give 0x0310.
  if (at->popup && IsMenu(at->popup)) return (UINT(at->popup->items.size()) << 8) | (at->flags & 0xFF);
  return at->flags;
}

int GetMenuStringW(HMENU menu, UINT item, CString& text, UINT flags) {
  text.Empty();
  ItemRef at = FindItem(menu, item, flags);
  // Owner-drawn items hold data instead of text, so they report 0 with an empty string.
  if (!at || (at->flags & MF_OWNERDRAW)) return 0;
  text = at->text;
  return text.GetLength();
}

ULONG_PTR GetMenuItemData(HMENU menu, UINT item, UINT flags) {
  ItemRef at = FindItem(menu, item, flags);
  return at && (at->flags & MF_OWNERDRAW) ? at->data : 0;
}

UINT CheckMenuItem(HMENU menu, UINT item, UINT check) {
  // The same argument carries the lookup mode and the new state, and only its MF_CHECKED bit is
  // stored: MF_BYPOSITION | MF_CHECKED checks the item at that position and returns 0 if it was
  // unchecked before.
  ItemRef at = FindItem(menu, item, check);
  if (!at) return 0xFFFFFFFF;
  UINT previous = at->flags & MF_CHECKED;
  at->flags = (at->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  ItemRef at = FindItem(menu, item, enable);
  if (!at) return 0xFFFFFFFF;
  UINT previous = at->flags & (MF_GRAYED | MF_DISABLED);
  // Only the MF_GRAYED and MF_DISABLED bits of enable are stored, so MF_ENABLED (0) clears both.
  at->flags = (at->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return previous;
}

namespace {

// Appends the items of one level (the reader stands at its first item); a popup's items
// follow the popup's own entry.
void BuildLevel(CMenuTemplateReader& reader, HMENU menu) {
  // MF_END marks the last item of a level and is stripped before storing; the recursion for a
  // popup reads all of the popup's items, so the loop goes on with the next sibling. A reader that
  // runs out also ends the level.
  SMenuTemplateItem item;
  while (reader.ReadItem(item)) {
    UINT flags = item.option & ~MF_END;
    if (flags & MF_POPUP) {
      HMENU popup = CreatePopupMenu();
      // The popup handle travels in the id argument, as AppendMenuW expects for MF_POPUP.
      AppendMenuW(menu, flags, reinterpret_cast<UINT_PTR>(popup), item.text);
      BuildLevel(reader, popup);
    } else if (item.id == 0 && item.text.IsEmpty()) {
      AppendMenuW(menu, flags | MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuW(menu, flags, item.id, item.text);
    }
    if (item.option & MF_END) return;
  }
}

}  // namespace

// The root is a menu bar rather than a popup; a missing or unreadable resource yields null before
// any menu is created.
HMENU LoadMenuW(HMODULE module, LPCWSTR name) {
  HRSRC resource = FindResourceW(module, name, RT_MENU);
  if (!resource) return nullptr;
  const void* data = LockResource(LoadResource(module, resource));
  std::size_t size = SizeofResource(module, resource);
  if (!IsReadableMenuTemplate(data, size)) return nullptr;
  CMenuTemplateReader reader(data, size);
  HMENU menu = CreateMenu();
  BuildLevel(reader, menu);
  return menu;
}

CMenu::~CMenu() { DestroyMenu(); }

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

// Falls back to the module handle null only when the resource handle is not already null, so the
// same lookup is not repeated.
BOOL CMenu::LoadMenu(UINT resourceId) {
  HMENU menu = LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(WORD(resourceId)));
  if (!menu && AfxGetResourceHandle()) menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(WORD(resourceId)));
  return Attach(menu);
}

// Detach clears the handle's permanent link before the handle is destroyed.
BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  return ::DestroyMenu(Detach());
}

BOOL CMenu::Attach(HMENU menu) {
  // Refuses a dead handle, an object that already holds a menu, and a handle already bound to
  // another object.
  if (!IsMenu(menu) || m_hMenu || menu->permanent) return FALSE;
  m_hMenu = menu;
  menu->permanent = this;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  // Clears the back-link only when it points at this object, so detaching an object that was never
  // bound leaves another owner's link intact.
  if (IsMenu(menu) && menu->permanent == this) menu->permanent = nullptr;
  m_hMenu = nullptr;
  return menu;
}

CMenu* CMenu::FromHandlePermanent(HMENU menu) { return IsMenu(menu) ? menu->permanent : nullptr; }

// The temporary object gets its handle directly rather than through Attach, so the handle stays
// free to be attached permanently, and from then on the permanent object is returned.
CMenu* CMenu::FromHandle(HMENU menu) {
  if (!IsMenu(menu)) return nullptr;
  if (menu->permanent) return menu->permanent;
  if (!menu->temporary) {
    menu->temporary = std::make_unique<CMenu>();
    menu->temporary->m_hMenu = menu;
  }
  return menu->temporary.get();
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCTSTR item) {
  return ::AppendMenuW(m_hMenu, flags, id, item);
}
BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, LPCTSTR item) {
  return ::InsertMenuW(m_hMenu, position, flags, id, item);
}
BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR id, LPCTSTR item) {
  return ::ModifyMenuW(m_hMenu, position, flags, id, item);
}
BOOL CMenu::RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
UINT CMenu::GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  return ::GetMenuStringW(m_hMenu, item, text, flags);
}
// A position without a live popup yields a null object.
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
UINT CMenu::CheckMenuItem(UINT item, UINT check) { return ::CheckMenuItem(m_hMenu, item, check); }
UINT CMenu::EnableMenuItem(UINT item, UINT enable) { return ::EnableMenuItem(m_hMenu, item, enable); }

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner, rect);
}
BOOL CMenu::TrackPopupMenuEx(UINT flags, int x, int y, CWnd* owner, LPCRECT openedFor) {
  return ::TrackPopupMenuEx(m_hMenu, flags, x, y, owner, openedFor);
}

// A plain menu object draws nothing itself; classes that own their items override these.
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
