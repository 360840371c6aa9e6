/*
 * Passes the process arguments to Program::Main and returns 0 after it.
 */
#include "app/Program.h"

int main(int argc, char** argv)
{
    QuorviBrowser::Program::Main(argc, argv);
    return 0;
}
