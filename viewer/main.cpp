// The viewer program.

#include "viewer_main.h"

int main(int argc, char** argv)
{
    return runViewer(argc, argv);
}
