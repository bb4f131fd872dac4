/*
 * Bakes triangles into a tiled Detour navigation mesh. Build checks the settings, lays a grid of
 * square tiles over the input's bounds and hands each triangle to the tiles it can affect.
 * BuildTile then runs Recast on one tile at a time and returns a data block, which Build adds to
 * the mesh. A tile that fails or has no walkable ground is left out, and the bake gives up if no
 * tile remains. Both functions work out the tile border from the same formula, and the two must
 * stay equal or triangles near tile edges go missing.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Set on each walkable polygon. The default dtQueryFilter passes only polygons with at least one
// flag, so a polygon left at 0 is never entered.
constexpr unsigned short kWalkableFlag = 1;

// Recast objects have to go back through Recast's own free functions. One overload per type lets a
// single deleter serve them all, so BuildTile can return early at any stage without leaking.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using RcPtr = std::unique_ptr<T, RecastDeleter>;

// The layout shared by all tiles: bounds of the input, cell size and cell height in world units,
// the world width of a tile and the number of tiles along each axis.
struct Grid {
    float bmin[3], bmax[3];
    float cs, ch, tileWorld;
    int tilesX, tilesZ;
};

rcConfig TileConfig(const NavMeshBuildSettings& s, const Grid& g) {
    rcConfig cfg{};
    cfg.cs = g.cs;
    cfg.ch = g.ch;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / g.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / g.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / g.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / g.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Areas are counted in cells: 2 square metres at a cell size of 0.25 make 32.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (g.cs * g.cs));
    cfg.mergeRegionArea = cfg.minRegionArea * 4;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // Covers the cells lost to erosion plus 3 more. A radius of 2 cells gives a border of 5, so a
    // tile of 64 cells is rasterised as 74 by 74.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = g.cs * 6.0f;
    cfg.detailSampleMaxError = g.ch;
    return cfg;
}

// Recast's pipeline for one tile; empty when nothing walkable lies in it.
std::vector<unsigned char> BuildTile(rcContext& ctx, const NavMeshBuildInput& in, const std::vector<int>& tris,
                                     const NavMeshBuildSettings& s, const Grid& g, int tx, int tz) {
    rcConfig cfg = TileConfig(s, g);
    const float border = static_cast<float>(cfg.borderSize) * g.cs;
    // The box grows by the border on all four sides so that erosion and regions at the tile's edge
    // take the neighbouring ground into account.
    cfg.bmin[0] = g.bmin[0] + static_cast<float>(tx) * g.tileWorld - border;
    cfg.bmin[1] = g.bmin[1];
    cfg.bmin[2] = g.bmin[2] + static_cast<float>(tz) * g.tileWorld - border;
    cfg.bmax[0] = g.bmin[0] + static_cast<float>(tx + 1) * g.tileWorld + border;
    cfg.bmax[1] = g.bmax[1];
    cfg.bmax[2] = g.bmin[2] + static_cast<float>(tz + 1) * g.tileWorld + border;

    RcPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return {};
    // One area per triangle, starting as not walkable; the next call marks those flatter than the
    // slope limit.
    std::vector<unsigned char> areas(tris.size() / 3, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.vertices().data(), in.vertexCount(), tris.data(),
                            static_cast<int>(areas.size()), areas.data());
    if (!rcRasterizeTriangles(&ctx, in.vertices().data(), in.vertexCount(), tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *hf, cfg.walkableClimb))
        return {};
    // The filters work on solid spans, so they run before the compact heightfield is built. The
    // first lets the agent step onto low obstacles, the second drops ledges, the third drops spans
    // without enough headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return {};
    // The compact form replaces the heightfield, so its memory is released before the later stages
    // allocate theirs.
    hf.reset();
    // Pulls the walkable area in by the agent's radius. Paths are then meant for the agent's
    // centre and may run along polygon edges.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
    // Volumes are cut out after erosion, so their outlines are not widened by the agent's radius.
    for (const NavMeshVolume& volume : s.excluded) {
        std::vector<float> outline;
        for (Vector3 p : volume.outline) outline.insert(outline.end(), {p.x, p.y, p.z});
        rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(volume.outline.size()), volume.minHeight,
                             volume.maxHeight, RC_NULL_AREA, *chf);
    }
    // The region builder reads this distance field, so it has to be computed first.
    if (!rcBuildDistanceField(&ctx, *chf)) return {};
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};
    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return {};
    if (cset->nconts == 0) return {};
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return {};
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return {};
    if (pmesh->npolys == 0) return {};
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams p{};
    // The parameters only point into pmesh and dmesh, so both must stay alive until
    // dtCreateNavMeshData has packed them.
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // World units here, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    p.tileX = tx;
    // Detour calls the second ground axis y; in this world it is z.
    p.tileY = tz;
    p.tileLayer = 0;
    // These bounds belong to the tile proper, since Recast has already taken the border off, so
    // neighbouring tiles meet edge to edge.
    std::memcpy(p.bmin, pmesh->bmin, sizeof(p.bmin));
    std::memcpy(p.bmax, pmesh->bmax, sizeof(p.bmax));
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return {};
    // Copied into a vector so that Detour's buffer can be freed here and callers need no special
    // cleanup.
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    return out;
}

bool ValidVolume(const NavMeshVolume& v) {
    const auto finite = [](Vector3 p) { return std::isfinite(p.x) && std::isfinite(p.z); };
    return v.outline.size() >= 3 && std::all_of(v.outline.begin(), v.outline.end(), finite) &&
           !std::isnan(v.minHeight) && !std::isnan(v.maxHeight) && v.minHeight <= v.maxHeight;
}

// NaN fails the comparisons and is refused. A cell size or cell height of 0 is allowed and makes
// Build derive it.
bool ValidSettings(const NavMeshBuildSettings& s) {
    return std::all_of(s.excluded.begin(), s.excluded.end(), ValidVolume) && s.agentRadius > 0 && s.agentHeight > 0 &&
           s.agentClimb >= 0 && s.agentSlope > 0 && s.agentSlope < 90 && s.cellSize >= 0 && s.cellHeight >= 0 &&
           s.tileSize >= 16 && s.tileSize <= 1024;
}

} // namespace

std::unique_ptr<NavMesh> NavMeshBuilder::Build(const NavMeshBuildInput& in, const NavMeshBuildSettings& s) {
    if (in.triangleCount() == 0) {
        Log::Error("NavMeshBuilder: nothing to bake");
        return nullptr;
    }
    if (!ValidSettings(s)) {
        Log::Error("NavMeshBuilder: settings out of range (radius, height > 0; slope in 0..90; tile 16..1024; "
                   "excluded volumes of 3 or more finite points, lowest height first)");
        return nullptr;
    }
    Grid g{};
    // A radius of 0.5 gives cells 0.25 wide and 0.125 high.
    g.cs = s.cellSize > 0 ? s.cellSize : s.agentRadius * 0.5f;
    g.ch = s.cellHeight > 0 ? s.cellHeight : g.cs * 0.5f;
    rcCalcBounds(in.vertices().data(), in.vertexCount(), g.bmin, g.bmax);
    g.tileWorld = static_cast<float>(s.tileSize) * g.cs;
    // 100 m of ground with 16 m tiles is 6.25, rounded up to 7. Input without extent along an axis
    // still gets one tile.
    g.tilesX = std::max(1, static_cast<int>(std::ceil((g.bmax[0] - g.bmin[0]) / g.tileWorld)));
    g.tilesZ = std::max(1, static_cast<int>(std::ceil((g.bmax[2] - g.bmin[2]) / g.tileWorld)));

    // Tile and polygon numbers share 22 bits of a polygon reference. 49 tiles need 6 bits, which
    // leaves 16, or 65536 polygons per tile. At the limit of 14 bits a tile is down to 256. With
    // 32-bit references the remaining 10 bits are the least Detour accepts for its salt.
    const int tileBits = std::max(1, static_cast<int>(std::ceil(std::log2(static_cast<double>(g.tilesX * g.tilesZ)))));
    if (tileBits > 14) {
        Log::Error("NavMeshBuilder: " + std::to_string(g.tilesX * g.tilesZ) +
                   " tiles is too many; raise the tile size");
        return nullptr;
    }
    dtNavMeshParams params{};
    std::memcpy(params.orig, g.bmin, sizeof(params.orig));
    params.tileWidth = g.tileWorld;
    params.tileHeight = g.tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        dtFreeNavMesh(mesh);
        Log::Error("NavMeshBuilder: Detour refused the mesh layout");
        return nullptr;
    }
    // From here on result owns the mesh, so a later return frees it; `mesh` is only used to add
    // tiles.
    auto result = std::make_unique<NavMesh>(mesh, s.agentRadius, s.agentHeight);

    // Each triangle goes to every tile its bounds (plus the tile border) overlap.
    const float border = (std::ceil(s.agentRadius / g.cs) + 3.0f) * g.cs;
    std::vector<std::vector<int>> perTile(static_cast<std::size_t>(g.tilesX * g.tilesZ));
    const std::vector<float>& v = in.vertices();
    const std::vector<int>& t = in.triangles();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        // t holds vertex numbers and v holds floats, so a vertex's x is at three times its number
        // and its z two further on.
        float minX = v[t[i] * 3], maxX = minX, minZ = v[t[i] * 3 + 2], maxZ = minZ;
        for (int k = 1; k < 3; ++k) {
            minX = std::min(minX, v[t[i + k] * 3]);
            maxX = std::max(maxX, v[t[i + k] * 3]);
            minZ = std::min(minZ, v[t[i + k] * 3 + 2]);
            maxZ = std::max(maxZ, v[t[i + k] * 3 + 2]);
        }
        // With 16 m tiles from x = 0 and a border of 1.25, a triangle from 15 to 15.5 reaches from
        // 13.75 to 16.75 and goes to tiles 0 and 1. The clamps keep triangles at the rim inside
        // the grid.
        const int x0 = std::max(0, static_cast<int>((minX - border - g.bmin[0]) / g.tileWorld));
        const int x1 = std::min(g.tilesX - 1, static_cast<int>((maxX + border - g.bmin[0]) / g.tileWorld));
        const int z0 = std::max(0, static_cast<int>((minZ - border - g.bmin[2]) / g.tileWorld));
        const int z1 = std::min(g.tilesZ - 1, static_cast<int>((maxZ + border - g.bmin[2]) / g.tileWorld));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                perTile[static_cast<std::size_t>(z * g.tilesX + x)].insert(
                    perTile[static_cast<std::size_t>(z * g.tilesX + x)].end(), {t[i], t[i + 1], t[i + 2]});
    }
    rcContext ctx(false);
    int built = 0;
    for (int z = 0; z < g.tilesZ; ++z)
        for (int x = 0; x < g.tilesX; ++x) {
            const auto& tris = perTile[static_cast<std::size_t>(z * g.tilesX + x)];
            if (tris.empty()) continue;
            std::vector<unsigned char> data = BuildTile(ctx, in, tris, s, g, x, z);
            if (data.empty()) continue;
            // DT_TILE_FREE_DATA makes the mesh free this block with dtFree, so it must come from
            // dtAlloc.
            auto* owned = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
            std::memcpy(owned, data.data(), data.size());
            if (dtStatusFailed(mesh->addTile(owned, static_cast<int>(data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
                // A refused tile stays the caller's, so it is freed here and the bake goes on.
                dtFree(owned);
                continue;
            }
            ++built;
        }
    if (built == 0) {
        Log::Error("NavMeshBuilder: no walkable surface in the input");
        return nullptr;
    }
    return result;
}

} // namespace Engine
