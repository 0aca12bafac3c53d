#pragma once

#include <maya/MFnMesh.h>

namespace quorlin {

// The smallest and largest x, y and z of the mesh's points (MFnMesh::getPoints), for the host's
// mesh summary and the player's centre alike. False, with lo and hi untouched, for a mesh without
// points.
bool meshBounds(const MFnMesh& mesh, float lo[3], float hi[3]);

}  // namespace quorlin
