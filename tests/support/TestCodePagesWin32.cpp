// Windows converts every code page itself.
#include "support/TestCodePages.h"

namespace tessary::test {

platform::CodePage testCodePage(unsigned number)
{
    return platform::CodePage{number};
}

} // namespace tessary::test
