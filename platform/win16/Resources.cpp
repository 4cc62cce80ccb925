// The program's resource table: registration, lookup by name and type, cursors, strings and the
// raw resource calls. Bitmaps and icons become drawing objects in Gdi.cpp.
#include <cstring>

#include "Internal.h"

using namespace w16;

// Keeps all resources in one vector that points at the program's own data and copies none of it.
// ResKey gives names the same form at registration and lookup, and FindRes searches from the end.
// FindResource and LoadResource hand out handles that map to table entries, which LockResource and
// SizeofResource read. Those are pointers into the vector, so registration must be over before the
// first lookup whose result is kept.
static std::vector<Res>& ResTable()
{
    static std::vector<Res> t;
    return t;
}

void RegisterResources(const ResourceDef* defs, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        ResTable().push_back({defs[i].type, ResKey(defs[i].name), defs[i].data, defs[i].size});
}

namespace w16 {
std::string ResKey(LPCSTR name)
{
    // Number 101 becomes "#101", the same key as the string "#101"; "MainMenu" becomes "mainmenu".
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    std::string k = name;
    if (!k.empty() && k[0] == '#')
        return k;
    // The cast keeps bytes above 127 from reaching tolower as negative values.
    for (auto& c : k) c = char(tolower(uint8_t(c)));
    return k;
}
const Res* FindRes(LPCSTR name, WORD type)
{
    if (!name)
        return nullptr;
    std::string key = ResKey(name);
    const auto& t = ResTable();
    for (auto it = t.rbegin(); it != t.rend(); ++it)
        if (it->type == type && it->name == key)
            return &*it;
    return nullptr;
}
}  // namespace w16

static std::map<uintptr_t, HCURSOR>& StockCursors()
{
    static std::map<uintptr_t, HCURSOR> m;
    return m;
}
std::map<HCURSOR, int>& w16::CursorShapes()
{
    static std::map<HCURSOR, int> m;
    return m;
}

HCURSOR LoadCursor(HINSTANCE, LPCSTR name)
{
    if (!IS_INTRESOURCE(name))
        return 0;
    auto id = reinterpret_cast<uintptr_t>(name);
    int shape;
    switch (id) {
    case 32512: shape = Qt::ArrowCursor; break;
    case 32513: shape = Qt::IBeamCursor; break;
    case 32514: shape = Qt::WaitCursor; break;
    case 32515: shape = Qt::CrossCursor; break;
    default: return 0;
    }
    auto& m = StockCursors();
    // Each stock cursor is made once, and later calls return the same handle.
    if (!m.count(id)) {
        HCURSOR h = NewHandle(Kind::Cursor);
        m[id] = h;
        CursorShapes()[h] = shape;
    }
    return m[id];
}

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Newest table first; one that lacks the id is passed over, so older tables still supply it.
    for (auto it = ResTable().rbegin(); it != ResTable().rend(); ++it) {
        if (it->type != 6)
            continue;
        auto* defs = static_cast<const StringDef*>(it->data);
        for (size_t i = 0; i < it->size; ++i)
            if (defs[i].id == id) {
                // Room is kept for the terminator: "Welcome" in a buffer of 5 becomes "Welc" and
                // returns 4.
                size_t n = std::min(strlen(defs[i].text), size_t(size - 1));
                memcpy(buffer, defs[i].text, n);
                buffer[n] = 0;
                return int(n);
            }
    }
    buffer[0] = 0;
    return 0;
}

static std::map<HANDLE, const Res*>& ResHandles()
{
    static std::map<HANDLE, const Res*> m;
    return m;
}

HRSRC FindResource(HINSTANCE, LPCSTR name, LPCSTR type)
{
    if (!IS_INTRESOURCE(type))
        return 0;
    const Res* r = FindRes(name, WORD(reinterpret_cast<uintptr_t>(type)));
    if (!r)
        return 0;
    HRSRC h = NewHandle(Kind::Resource);
    if (h)
        ResHandles()[h] = r;
    return h;
}
HGLOBAL LoadResource(HINSTANCE, HRSRC res)
{
    auto it = ResHandles().find(res);
    if (it == ResHandles().end())
        return 0;
    // A second handle to the same entry, so freeing one leaves the other valid.
    HGLOBAL h = NewHandle(Kind::Resource);
    if (h)
        ResHandles()[h] = it->second;
    return h;
}
void* LockResource(HGLOBAL res)
{
    auto it = ResHandles().find(res);
    if (it == ResHandles().end())
        return nullptr;
    const Res* r = it->second;
    // Bitmaps lock as packed DIBs, without the file header.
    if (r->type == 2 && r->size > 14)
        return const_cast<uint8_t*>(static_cast<const uint8_t*>(r->data) + 14);
    return const_cast<void*>(r->data);
}
BOOL UnlockResource(HGLOBAL res) { return ResHandles().count(res) ? FALSE : FALSE; }
BOOL FreeResource(HGLOBAL res)
{
    // Only the handle goes; an address from LockResource stays usable. Freeing the same handle
    // twice returns FALSE.
    if (!ResHandles().erase(res))
        return FALSE;
    FreeHandle(res);
    Observe("FreeResource", res);
    return TRUE;
}
DWORD SizeofResource(HINSTANCE, HRSRC res)
{
    auto it = ResHandles().find(res);
    if (it == ResHandles().end())
        return 0;
    const Res* r = it->second;
    // Matches what LockResource exposes: a bitmap file of 1014 bytes reports 1000. For table
    // resources this is the number of entries, not bytes.
    return DWORD(r->type == 2 && r->size > 14 ? r->size - 14 : r->size);
}
