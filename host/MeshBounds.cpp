/*
 * Finds a mesh's axis-aligned bounds in one pass over its points, answering false before lo or hi
 * is written when there are none.
 */
#include "MeshBounds.h"

#include <maya/MFloatPointArray.h>

namespace quorlin {

bool meshBounds(const MFnMesh& mesh, float lo[3], float hi[3]) {
    MFloatPointArray points;
    mesh.getPoints(points);
    if (points.length() == 0) return false;
    // Starting from a real point, not zero, keeps the origin out: x values 5 and 7 give 5 to 7.
    lo[0] = hi[0] = points[0].x;
    lo[1] = hi[1] = points[0].y;
    lo[2] = hi[2] = points[0].z;
    for (unsigned int i = 1; i < points.length(); ++i) {
        const float p[3] = {points[i].x, points[i].y, points[i].z};
        for (int k = 0; k < 3; ++k) {
            if (p[k] < lo[k]) lo[k] = p[k];
            if (p[k] > hi[k]) hi[k] = p[k];
        }
    }
    return true;
}

}  // namespace quorlin
