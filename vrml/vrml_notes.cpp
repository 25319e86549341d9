#include <cstdio>
#include <cstring>

#include "vrml/vrml.h"

// The lines a program gives a modeller about a model file it read: where it
// was cut short, and what the reader could not use in it.

namespace {

// A list of clauses joined with ", ", written as far as the buffer goes.
struct Clauses {
    char text[512];
    size_t length = 0;
    void Add(const char* clause) {
        const int n = std::snprintf(text + length, sizeof text - length, "%s%s", length ? ", " : "", clause);
        if (n > 0) length = length + size_t(n) < sizeof text ? length + size_t(n) : sizeof text - 1;
    }
};

const char* const kListNames[3] = {"Coordinate3", "Normal", "TextureCoordinate2"};

}  // namespace

void VRMLCutNote(char* out, size_t size, const char* path, VRMLCut cut, uint32_t objectCount) {
    if (cut == VRMLCut::NotCut) {
        if (size > 0) out[0] = '\0';
        return;
    }
    std::snprintf(out, size, "%s: cut short (it ends inside a %s); %u object%s read", path,
                  cut == VRMLCut::InList ? "list" : "node", objectCount, objectCount == 1 ? "" : "s");
}

void VRMLUnreadNote(char* out, size_t size, const char* path, const VRMLUnread& unread, uint32_t objectCount) {
    const bool faceSetsLeft = unread.faceSets > objectCount;
    if (size > 0) out[0] = '\0';
    if (unread.findings & kUnreadVrml2) {
        std::snprintf(out, size, "%s: a VRML 2.0 file, %u object%s read; the reader needs VRML 1.0 in its own layout "
                      "(export VRML 1.0 or OBJ, and quibo-model convert makes it so)", path, objectCount,
                      objectCount == 1 ? "" : "s");
        return;
    }
    // Said where it costs the picture something: face sets or shapes left
    // out, or objects read otherwise than the file means them.
    if (!faceSetsLeft && unread.primitives == 0 && unread.transforms == 0 && (objectCount == 0 || unread.findings == 0)) {
        return;
    }
    Clauses found;
    Clauses needs;
    char clause[160];
    if (unread.findings & kUnreadNoLists) {
        for (int i = 0; i < 3; ++i) {
            if (!unread.missingLists[i]) continue;
            std::snprintf(clause, sizeof clause, "no %s list", kListNames[i]);
            found.Add(clause);
        }
        needs.Add("Coordinate3, Normal and TextureCoordinate2 lists ahead of the face sets");
    }
    if (unread.findings & kUnreadUnindented) {
        found.Add("IndexedFaceSet at the start of its line");
        needs.Add("that line indented");
    }
    if (unread.findings & kUnreadValuesOnKeyword) {
        found.Add("values on a keyword line");
        needs.Add("a list's values on the lines after its keyword's");
    }
    if (unread.findings & kUnreadSeveralALine) {
        found.Add("several values or faces a line");
        needs.Add("one a line");
    }
    if (unread.findings & kUnreadPolygons) {
        found.Add("faces of more than three corners");
        needs.Add("three corners a face");
    }
    if (unread.primitives > 0) {
        std::snprintf(clause, sizeof clause, "%u Cube, Sphere, Cylinder or Cone node%s", unread.primitives,
                      unread.primitives == 1 ? "" : "s");
        found.Add(clause);
        needs.Add("face sets for every shape");
    }
    if (unread.transforms > 0) {
        std::snprintf(clause, sizeof clause, "%u transform node%s", unread.transforms, unread.transforms == 1 ? "" : "s");
        found.Add(clause);
        needs.Add("the points already transformed");
    }
    const uint32_t total = faceSetsLeft ? unread.faceSets : objectCount;
    std::snprintf(out, size, "%s: %u of %u face set%s read; found %s; the reader needs %s (quibo-model convert makes it so)",
                  path, objectCount, total, total == 1 ? "" : "s", found.length ? found.text : "face sets it cannot reach",
                  needs.length ? needs.text : "the layout of its own models");
}
