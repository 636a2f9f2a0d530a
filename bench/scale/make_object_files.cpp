// Writes the benchmark's many-objects documents: make_object_files FOLDER COUNT gives
// FOLDER/objects_COUNT.mqo, COUNT one-triangle objects side by side at the top of the hierarchy,
// and FOLDER/chain_COUNT.mqo, the same objects nested as one chain COUNT levels deep (each the
// child of the one before). Scenes of thousands of small parts (architecture, kit-bashed models)
// cost per object what the format and the host cost per object, not per point.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

bool writeObjects(const std::string& path, int count, bool nested) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    FILE* out = file.get();
    std::fprintf(out, "Metasequoia Document\r\nFormat Text Ver 1.0\r\n\r\n");
    std::fprintf(out,
                 "Material 1 {\r\n\t\"Part\" col(0.800 0.800 0.800 1.000) dif(0.800) amb(0.600) "
                 "emi(0.000) spc(0.000) power(5.00)\r\n}\r\n");
    for (int i = 0; i < count; ++i) {
        // A row of parts 100 wide, so that the triangles do not lie on one another.
        const float x = float(i % 100) * 2.0f, z = float(i / 100) * 2.0f;
        std::fprintf(out, "Object \"part%d\" {\r\n\tdepth %d\r\n\tvertex 3 {\r\n", i,
                     nested ? i : 0);
        std::fprintf(out,
                     "\t\t%.4f 0.0000 %.4f\r\n\t\t%.4f 0.0000 %.4f\r\n\t\t%.4f 1.0000 %.4f\r\n", x,
                     z, x + 1.0f, z, x, z);
        std::fprintf(out, "\t}\r\n\tface 1 {\r\n\t\t3 V(0 1 2) M(0)\r\n\t}\r\n}\r\n");
    }
    std::fprintf(out, "Eof\r\n");
    return std::fflush(out) == 0 && !std::ferror(out);
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc == 3 ? std::atoi(argv[2]) : 0;
    if (count <= 0) {
        std::fprintf(stderr, "usage: make_object_files FOLDER COUNT\n");
        return 2;
    }
    const std::string folder = argv[1], suffix = "_" + std::to_string(count) + ".mqo";
    return writeObjects(folder + "/objects" + suffix, count, false) &&
                   writeObjects(folder + "/chain" + suffix, count, true)
               ? 0
               : 1;
}
