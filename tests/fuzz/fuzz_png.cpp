// libFuzzer target: CImgPNG::decode on any bytes in both pixel orders and premultiplication settings,
// checking the result record and reading every output byte it claims (tests/fuzz/ImageFuzzCommon.h).
#include "graphics/image/CImgPNG.h"
#include "tests/fuzz/ImageFuzzCommon.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return TavrelFuzz::initialize();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return TavrelFuzz::testOneInput<Tavrel::CImgPNG>(L"test.png", data, size);
}
