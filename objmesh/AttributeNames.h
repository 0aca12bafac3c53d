#pragma once

// The names of the arrays that the stages of the library hand to one another.
// Lists of names hold these pointers, but names are always compared by text
// (strcmp), never by pointer, so a caller may pass its own copy of a name.
extern const char* const TRIANGLE_INDICES;  // "TRIANGLE_INDICES"
extern const char* const VERTEX_POSITION;   // "VERTEX_POSITION"
extern const char* const VERTEX_NORMAL;     // "VERTEX_NORMAL"
extern const char* const TEX_COORD0;        // "TEX_COORD0"
extern const char* const SMOOTHING_GROUP;   // "SMOOTHING_GROUP"
extern const char* const TEXCOORD_GROUP;    // "TEXCOORD_GROUP"
