/*
 * Starts a group with no triangles counted and empty lists.
 */
#include "ObjGroup.h"

ObjGroup::ObjGroup(const std::string& groupName, uint32_t groupIndex)
    : name(groupName), index(groupIndex), countedTriangles(0) {}
