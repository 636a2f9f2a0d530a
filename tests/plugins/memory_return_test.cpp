// A host keeps running after a plug-in call, so a call gives back what it used: in one process,
// exporting a million-quad object and importing it again through the plug-ins leaves the process's
// resident memory where it was before each call, plus what the host itself now owns.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "plugin_library.h"
#include "sdk/host_scene.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kSlackBytes = 32u << 20;

// The process's resident memory in bytes, from /proc/self/statm (its second field, in pages).
std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    EXPECT_TRUE(statm) << "cannot read /proc/self/statm";
    return resident * std::size_t(::sysconf(_SC_PAGESIZE));
}

// A node holding a side x side grid of quads, each two host triangles whose shared diagonal is an
// invisible edge, so that the export merges them back into quads.
void addGridNode(HostScene& host, int side) {
    TriObject* object = CreateNewTriObject();
    Mesh& mesh = object->GetMesh();
    const int row = side + 1;
    mesh.setNumVerts(row * row);
    for (int y = 0; y < row; ++y)
        for (int x = 0; x < row; ++x) mesh.setVert(y * row + x, Point3(float(x), float(y), 0));
    mesh.setNumFaces(2 * side * side);
    int f = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int a = y * row + x, b = a + 1, c = a + row + 1, d = a + row;
            mesh.faces[f].setVerts(a, b, c);
            mesh.faces[f++].setEdgeVisFlags(1, 1, 0);
            mesh.faces[f].setVerts(a, c, d);
            mesh.faces[f++].setEdgeVisFlags(0, 1, 1);
        }
    host.CreateNode("grid")->SetObjectRef(object);
}

std::string mebibytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// Exports a host scene of one side x side grid node to `file` through the object exporter.
bool exportGrid(const PluginLibrary& quillom, const std::string& file, int side) {
    HostScene host;
    addGridNode(host, side);
    ExpInterface unused;
    return quillom.exporter()->DoExport(file.c_str(), &unused, &host, TRUE, 0) == 1;
}

class MemoryReturn : public testing::Test {
  protected:
    void SetUp() override {
#if !defined(__linux__)
        GTEST_SKIP() << "resident memory is read from /proc/self/statm, which only Linux has";
#elif defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "AddressSanitizer holds freed memory in its quarantine, so resident memory "
                        "does not show what the plug-ins give back";
#endif
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    const fs::path folder_ =
        fs::temp_directory_path() / ("memory_return_" + std::to_string(::getpid()));
    const std::string file_ = (folder_ / "grid.lwo").string();
};

TEST_F(MemoryReturn, AnExportOfAMillionQuadsLeavesResidentMemoryWhereItWas) {
    // Loaded before any measure: the library itself is not what a call leaves behind.
    PluginLibrary quillom(QUILLOM_PATH);
    HostScene host;
    addGridNode(host, 1000);
    const std::size_t before = residentBytes();
    ExpInterface unused;
    ASSERT_EQ(quillom.exporter()->DoExport(file_.c_str(), &unused, &host, TRUE, 0), 1);
    const std::size_t after = residentBytes();
    RecordProperty("resident_before_mib", int(before >> 20));
    RecordProperty("resident_after_mib", int(after >> 20));
    EXPECT_LE(after, before + kSlackBytes)
        << mebibytes(before) << " before, " << mebibytes(after) << " after";
    delete quillom.exporter();
}

TEST_F(MemoryReturn, AnImportOfAMillionQuadsLeavesResidentMemoryWhereItWasOnceItsNodesAreDeleted) {
    // The file is written by a child process, so that this one has made no call before the import.
    const pid_t child = ::fork();
    if (child == 0) {
        PluginLibrary quillom(QUILLOM_PATH);
        ::_exit(exportGrid(quillom, file_, 1000) ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the export of the grid failed";

    const fs::path start = fs::current_path();  // the import makes the file's folder current
    PluginLibrary tarnwick(TARNWICK_PATH);
    const std::size_t before = residentBytes();
    auto host = std::make_unique<HostScene>();
    auto import = std::make_unique<HostImport>(*host);
    ASSERT_EQ(tarnwick.importer()->DoImport(file_.c_str(), import.get(), host.get(), TRUE), 1);
    const std::vector<INode*> nodes = host->NodesInOrder();
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(static_cast<TriObject*>(nodes[0]->GetObjectRef())->GetMesh().getNumFaces(),
              2'000'000);
    // Everything the import made lives in this host scene and its import interface: deleting
    // them deletes every node, mesh and material the import created.
    import.reset();
    host.reset();
    const std::size_t after = residentBytes();
    RecordProperty("resident_before_mib", int(before >> 20));
    RecordProperty("resident_after_mib", int(after >> 20));
    EXPECT_LE(after, before + kSlackBytes)
        << mebibytes(before) << " before, " << mebibytes(after) << " after deleting what it made";
    delete tarnwick.importer();
    fs::current_path(start);
}

}  // namespace
