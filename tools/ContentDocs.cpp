// Writes the data files' reference (docs/CONTENT.md) from the fields the game declares:
// `make content-docs`, or `chowline_content_docs FILE`.
#include <fstream>
#include <iostream>

#include "content/ContentSchema.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: chowline_content_docs FILE\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << chowline::content::ContentReference() << '\n';
    out.close();
    if (!out) {
        std::cerr << "chowline_content_docs: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
