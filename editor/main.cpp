// The editor program.

#include "editor_main.h"

int main(int argc, char** argv)
{
    return runEditor(argc, argv);
}
