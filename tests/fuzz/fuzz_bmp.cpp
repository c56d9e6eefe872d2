// libFuzzer target: CImgBMP::decode on any bytes in both pixel orders and premultiplication settings,
// checking the result record and reading every output byte it claims (tests/fuzz/ImageFuzzCommon.h).
#include "graphics/image/CImgBMP.h"
#include "tests/fuzz/ImageFuzzCommon.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return TavrelFuzz::initialize();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return TavrelFuzz::testOneInput<Tavrel::CImgBMP>(L"test.bmp", data, size);
}
