/*
 * Defines the shared array names; the header's extern declarations give these const pointers
 * external instead of internal linkage.
 */
#include "AttributeNames.h"

const char* const TRIANGLE_INDICES = "TRIANGLE_INDICES";
const char* const VERTEX_POSITION = "VERTEX_POSITION";
const char* const VERTEX_NORMAL = "VERTEX_NORMAL";
const char* const TEX_COORD0 = "TEX_COORD0";
const char* const SMOOTHING_GROUP = "SMOOTHING_GROUP";
const char* const TEXCOORD_GROUP = "TEXCOORD_GROUP";
