/*
 * Passes the command line to tool::Main and returns its exit code.
 */
#include "tools/velmora-tool/command.h"

int main(int argc, char** argv) {
    return tool::Main(argc, argv);
}
