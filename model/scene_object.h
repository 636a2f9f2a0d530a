// One mesh of a scene: name, place in the hierarchy, placement and seven owned record arrays.
#pragma once

#include "model/mesh_records.h"
#include "model/transform.h"

class SceneObject {
  public:
    void* hostNode = nullptr;  // host node created for this object by the import builder
    int parent = -1;
    int reserved0 = 0;  // not copied
    unsigned flags = 0;
    int remap = -1;
    int reserved1 = 0;
    char* name = nullptr;
    int reserved2 = 0, reserved3 = 0;
    Color4 color;
    Transform transform;
    Transform auxTransform;
    int pointCount = 0, edgeCount = 0, polygonCount = 0, uvCount = 0, colorCount = 0,
        normalCount = 0, keyCount = 0;
    int pointCapacity = 0, edgeCapacity = 0, polygonCapacity = 0, uvCapacity = 0, colorCapacity = 0,
        normalCapacity = 0, keyCapacity = 0;
    MeshPoint* points = nullptr;
    MeshEdge* edges = nullptr;
    MeshPolygon* polygons = nullptr;
    UvEntry* uvs = nullptr;
    NormalEntry* normals = nullptr;
    Transform* keys = nullptr;
    ColorEntry* colors = nullptr;
    int rotationOrder = OrderZXY;
    Vec3 rotatePivot;
    Vec3 scalePivot;
    Vec3 rotatePivotOffset;
    Vec3 scalePivotOffset;
    Vec3 reservedVecA;
    Vec3 reservedVecB;

    SceneObject() = default;
    virtual ~SceneObject();
    MODEL_NO_COPY(SceneObject);

    void reset();
    void setName(const char* text);
    // The add operations return the new index, -1 when the array cannot grow. An add may move the
    // array, so take the index first: `int i = o.addPoint(); o.points[i]...`. The one-liner
    // `o.points[o.addPoint()]` reads the old array pointer before the add runs (C++17 sequences the
    // array expression first) and writes into freed or null storage.
    int addPoint();
    int addEdge();
    int addUv();
    int addColor();
    int addPolygon(int cornerCount);
    bool resizePoints(int n);
    bool resizeEdges(int n);
    bool resizePolygons(int n);
    bool resizeUvs(int n);
    bool resizeNormals(int n);
    bool resizeColors(int n);
    bool resizeKeys(int n);
    void copyFrom(const SceneObject& other);
    // Removes Deleted points, edges, polygons, uvs, normals and colours and renumbers every index.
    bool compact();
    // Clears the Deleted flag of every point a polygon not marked Deleted uses, so that compact
    // keeps the points of the remaining polygons even when no edge names them.
    void keepPointsOfPolygons();
    // Where the corner arrays of this object's polygons are kept (made on first use).
    CornerPool* cornerPool();
    // Free one record array at once (count and capacity become 0), for consumers that have taken
    // what they need of it: the object and its copy elsewhere need not be whole in memory together.
    void releasePoints();
    void releaseUvs();
    void releaseColors();
    // Also frees the storage of the corners.
    void releasePolygons();
    // Polygon `slot` takes over `built`, which is left a default polygon. Corners from this
    // object's pool are taken as they are; others (the heap's, another object's pool) are copied
    // into it, since a pool's blocks go when its object goes.
    void takePolygon(int slot, MeshPolygon& built);
    // Exchanges polygons a and b with their corners.
    void swapPolygons(int a, int b);

  private:
    friend void relocate(SceneObject& dst, SceneObject& src);
    // Frees the name and every record array (reset does so, then restores the default values).
    void releaseOwned();
    // Moves a polygon's values and corner storage to another slot. Both slots must belong to
    // this object, whose pool holds the corners: a polygon cannot move to another object this
    // way (takePolygon copies what comes from elsewhere).
    static void movePolygon(MeshPolygon& dst, MeshPolygon& src);
    CornerPool* cornerPool_ = nullptr;
};
