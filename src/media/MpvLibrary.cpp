#include "media/MpvLibrary.h"

#include <dlfcn.h>
#include <mpv/client.h>
#include <mpv/render.h>

namespace {

/// The library's name as its package installs it; the client interface of that version is the
/// one the program was compiled against.
constexpr const char* MPV_LIBRARY_NAME = "libmpv.so.2";

/// The library, opened on the first call from whichever thread needs it; null without it.
void* library()
{
    static void* const handle = dlopen(MPV_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

void* entryPoint(const char* name)
{
    void* handle = library();
    return handle != nullptr ? dlsym(handle, name) : nullptr;
}

/// The library's function `name` of type `Function`, looked up once; null without the library.
template <typename Function> Function* resolved(const char* name)
{
    return reinterpret_cast<Function*>(entryPoint(name));
}

}  // namespace

namespace MpvLibrary {

bool isAvailable()
{
    return library() != nullptr;
}

}  // namespace MpvLibrary

// Each function calls the library's own; without it, the answer of an mpv that is not there:
// no handle, an error code, nothing done.
#define Q7_MPV_CALL(fallback, name, ...)                                                           \
    static auto* const function = resolved<decltype(::name)>(#name);                               \
    if (function == nullptr) {                                                                     \
        return fallback;                                                                           \
    }                                                                                              \
    return function(__VA_ARGS__)

extern "C" {

mpv_handle* mpv_create(void)
{
    Q7_MPV_CALL(nullptr, mpv_create);
}

mpv_handle* mpv_create_weak_client(mpv_handle* ctx, const char* name)
{
    Q7_MPV_CALL(nullptr, mpv_create_weak_client, ctx, name);
}

int mpv_initialize(mpv_handle* ctx)
{
    Q7_MPV_CALL(MPV_ERROR_UNINITIALIZED, mpv_initialize, ctx);
}

void mpv_destroy(mpv_handle* ctx)
{
    Q7_MPV_CALL(void(), mpv_destroy, ctx);
}

void mpv_terminate_destroy(mpv_handle* ctx)
{
    Q7_MPV_CALL(void(), mpv_terminate_destroy, ctx);
}

const char* mpv_error_string(int error)
{
    Q7_MPV_CALL("libmpv could not be loaded", mpv_error_string, error);
}

int mpv_set_option_string(mpv_handle* ctx, const char* name, const char* data)
{
    Q7_MPV_CALL(MPV_ERROR_UNINITIALIZED, mpv_set_option_string, ctx, name, data);
}

int mpv_set_property_string(mpv_handle* ctx, const char* name, const char* data)
{
    Q7_MPV_CALL(MPV_ERROR_UNINITIALIZED, mpv_set_property_string, ctx, name, data);
}

int mpv_set_property(mpv_handle* ctx, const char* name, mpv_format format, void* data)
{
    Q7_MPV_CALL(MPV_ERROR_UNINITIALIZED, mpv_set_property, ctx, name, format, data);
}

int mpv_get_property(mpv_handle* ctx, const char* name, mpv_format format, void* data)
{
    Q7_MPV_CALL(MPV_ERROR_UNINITIALIZED, mpv_get_property, ctx, name, format, data);
}

int mpv_observe_property(mpv_handle* mpv, uint64_t reply_userdata, const char* name,
                         mpv_format format)
{
    Q7_MPV_CALL(MPV_ERROR_UNINITIALIZED, mpv_observe_property, mpv, reply_userdata, name, format);
}

int mpv_command(mpv_handle* ctx, const char** args)
{
    Q7_MPV_CALL(MPV_ERROR_UNINITIALIZED, mpv_command, ctx, args);
}

int mpv_command_string(mpv_handle* ctx, const char* args)
{
    Q7_MPV_CALL(MPV_ERROR_UNINITIALIZED, mpv_command_string, ctx, args);
}

int mpv_command_async(mpv_handle* ctx, uint64_t reply_userdata, const char** args)
{
    Q7_MPV_CALL(MPV_ERROR_UNINITIALIZED, mpv_command_async, ctx, reply_userdata, args);
}

int mpv_request_log_messages(mpv_handle* ctx, const char* min_level)
{
    Q7_MPV_CALL(MPV_ERROR_UNINITIALIZED, mpv_request_log_messages, ctx, min_level);
}

mpv_event* mpv_wait_event(mpv_handle* ctx, double timeout)
{
    // An event loop that somehow runs without the library ends at once.
    static mpv_event shutdown{MPV_EVENT_SHUTDOWN, 0, 0, nullptr};
    Q7_MPV_CALL(&shutdown, mpv_wait_event, ctx, timeout);
}

void mpv_wakeup(mpv_handle* ctx)
{
    Q7_MPV_CALL(void(), mpv_wakeup, ctx);
}

int mpv_render_context_create(mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params)
{
    Q7_MPV_CALL(MPV_ERROR_UNINITIALIZED, mpv_render_context_create, res, mpv, params);
}

void mpv_render_context_set_update_callback(mpv_render_context* ctx, mpv_render_update_fn callback,
                                            void* callback_ctx)
{
    Q7_MPV_CALL(void(), mpv_render_context_set_update_callback, ctx, callback, callback_ctx);
}

uint64_t mpv_render_context_update(mpv_render_context* ctx)
{
    Q7_MPV_CALL(0, mpv_render_context_update, ctx);
}

int mpv_render_context_render(mpv_render_context* ctx, mpv_render_param* params)
{
    Q7_MPV_CALL(MPV_ERROR_UNINITIALIZED, mpv_render_context_render, ctx, params);
}

void mpv_render_context_free(mpv_render_context* ctx)
{
    Q7_MPV_CALL(void(), mpv_render_context_free, ctx);
}

}  // extern "C"
