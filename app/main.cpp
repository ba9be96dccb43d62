// The mockexam entry point: one exam window over the bank beside the program.
#include "window/program_main.h"

int main(int argc, char** argv) {
    return mx::RunExamProgram(argc, argv);
}
