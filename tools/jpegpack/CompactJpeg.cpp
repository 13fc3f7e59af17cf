#include "CompactJpeg.h"

#include <csetjmp>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <jpeglib.h>

namespace jpegpack {
namespace {

// libjpeg reports a fault by calling error_exit, which must not return: it jumps
// back to the repack, which then frees what libjpeg holds.
struct Errors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void jumpBack(j_common_ptr info) {
    auto* errors = reinterpret_cast<Errors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// A warning means damaged data that libjpeg would read on as best it can (a file
// cut short ends in grey): refused like an error. Trace messages are dropped.
void refuseWarnings(j_common_ptr info, int level) {
    if (level < 0) jumpBack(info);
}

// Only plain C data lives in this function, so the jump back skips no destructor.
// On success *out holds the new file, allocated by libjpeg with malloc.
bool repack(const std::vector<unsigned char>& in, unsigned char** out, unsigned long* outSize, Errors& errors) {
    jpeg_decompress_struct source{};
    jpeg_compress_struct target{};
    source.err = jpeg_std_error(&errors.manager);
    target.err = &errors.manager;
    errors.manager.error_exit = jumpBack;
    errors.manager.emit_message = refuseWarnings;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&target);
        jpeg_destroy_decompress(&source);
        return false;
    }
    jpeg_create_decompress(&source);
    jpeg_create_compress(&target);
    jpeg_mem_src(&source, in.data(), static_cast<unsigned long>(in.size()));
    jpeg_read_header(&source, TRUE);
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&source);
    jpeg_copy_critical_parameters(&source, &target);
    target.optimize_coding = TRUE;
    jpeg_simple_progression(&target);
    jpeg_mem_dest(&target, out, outSize);
    jpeg_write_coefficients(&target, coefficients);
    jpeg_finish_compress(&target);
    jpeg_finish_decompress(&source);
    jpeg_destroy_compress(&target);
    jpeg_destroy_decompress(&source);
    return true;
}

} // namespace

bool compactJpeg(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    unsigned char* packed = nullptr;
    unsigned long packedSize = 0;
    Errors errors;
    const bool repacked = repack(bytes, &packed, &packedSize, errors);
    if (!repacked) {
        std::free(packed);
        error = file.string() + ": not a JPEG that can be repacked (" + errors.message + ")";
        return false;
    }
    // Written beside the file and moved over it, so a failed write leaves the old one.
    std::filesystem::path part = file;
    part += ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(packed), static_cast<std::streamsize>(packedSize));
    std::free(packed);
    out.close();
    std::error_code moved;
    if (!out.fail()) std::filesystem::rename(part, file, moved);
    if (out.fail() || moved) {
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace jpegpack
