// The WebAssembly build alone: the reasons that the program tells on
// standard error, in the words of the C library of the native program,
// glibc, for every error that WASI numbers; wasi-libc's own are worded
// otherwise ("I/O error" for "Input/output error"). WASI's ENOTCAPABLE is its
// own. The build compiles this for wasm32-wasi only; the guard keeps the
// lint, which reads every unit natively, from WASI's own error numbers.

#ifdef __wasi__

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

// Turns an error number into its message by looking it up in a fixed table, and makes up a
// numbered text for one that has no row. It has C linkage and the standard library's own name and
// signature, so calls to strerror in the program, from C or C++, link to it. The result belongs to
// this function and is not to be freed or written to: it is either a string literal, good for the
// whole run, or a single static buffer, which the next unlisted number overwrites.
extern "C" char* strerror(int numero)
{
    struct Motivo {
        int numero;
        // Points to a string literal, which outlives the call, so the pointer can be handed to the
        // caller without a copy.
        const char* testo;
    };
    // The rows name the errno macros, so the numbers come from the C library's header. The search
    // goes from the first row to the last and needs no order by number; of two rows with the same
    // number only the first would ever be found.
    static const Motivo motivi[] = {
        {E2BIG, "Argument list too long"},
        {EACCES, "Permission denied"},
        {EADDRINUSE, "Address already in use"},
        {EADDRNOTAVAIL, "Cannot assign requested address"},
        {EAFNOSUPPORT, "Address family not supported by protocol"},
        {EAGAIN, "Resource temporarily unavailable"},
        {EALREADY, "Operation already in progress"},
        {EBADF, "Bad file descriptor"},
        {EBADMSG, "Bad message"},
        {EBUSY, "Device or resource busy"},
        {ECANCELED, "Operation canceled"},
        {ECHILD, "No child processes"},
        {ECONNABORTED, "Software caused connection abort"},
        {ECONNREFUSED, "Connection refused"},
        {ECONNRESET, "Connection reset by peer"},
        {EDEADLK, "Resource deadlock avoided"},
        {EDESTADDRREQ, "Destination address required"},
        {EDOM, "Numerical argument out of domain"},
        {EDQUOT, "Disk quota exceeded"},
        {EEXIST, "File exists"},
        {EFAULT, "Bad address"},
        {EFBIG, "File too large"},
        {EHOSTUNREACH, "No route to host"},
        {EIDRM, "Identifier removed"},
        {EILSEQ, "Invalid or incomplete multibyte or wide character"},
        {EINPROGRESS, "Operation now in progress"},
        {EINTR, "Interrupted system call"},
        {EINVAL, "Invalid argument"},
        {EIO, "Input/output error"},
        {EISCONN, "Transport endpoint is already connected"},
        {EISDIR, "Is a directory"},
        {ELOOP, "Too many levels of symbolic links"},
        {EMFILE, "Too many open files"},
        {EMLINK, "Too many links"},
        {EMSGSIZE, "Message too long"},
        {EMULTIHOP, "Multihop attempted"},
        {ENAMETOOLONG, "File name too long"},
        {ENETDOWN, "Network is down"},
        {ENETRESET, "Network dropped connection on reset"},
        {ENETUNREACH, "Network is unreachable"},
        {ENFILE, "Too many open files in system"},
        {ENOBUFS, "No buffer space available"},
        {ENODEV, "No such device"},
        {ENOENT, "No such file or directory"},
        {ENOEXEC, "Exec format error"},
        {ENOLCK, "No locks available"},
        {ENOLINK, "Link has been severed"},
        {ENOMEM, "Cannot allocate memory"},
        {ENOMSG, "No message of desired type"},
        {ENOPROTOOPT, "Protocol not available"},
        {ENOSPC, "No space left on device"},
        {ENOSYS, "Function not implemented"},
        {ENOTCONN, "Transport endpoint is not connected"},
        {ENOTDIR, "Not a directory"},
        {ENOTEMPTY, "Directory not empty"},
        {ENOTRECOVERABLE, "State not recoverable"},
        {ENOTSOCK, "Socket operation on non-socket"},
        {ENOTSUP, "Operation not supported"},
        {ENOTTY, "Inappropriate ioctl for device"},
        {ENXIO, "No such device or address"},
        {EOVERFLOW, "Value too large for defined data type"},
        {EOWNERDEAD, "Owner died"},
        {EPERM, "Operation not permitted"},
        {EPIPE, "Broken pipe"},
        {EPROTO, "Protocol error"},
        {EPROTONOSUPPORT, "Protocol not supported"},
        {EPROTOTYPE, "Protocol wrong type for socket"},
        {ERANGE, "Numerical result out of range"},
        {EROFS, "Read-only file system"},
        {ESPIPE, "Illegal seek"},
        {ESRCH, "No such process"},
        {ESTALE, "Stale file handle"},
        {ETIMEDOUT, "Connection timed out"},
        {ETXTBSY, "Text file busy"},
        {EXDEV, "Invalid cross-device link"},
        {ENOTCAPABLE, "Capabilities insufficient"},
    };
    // EIO, for example, stops at its own row and gives "Input/output error"; a number with no row,
    // such as 0 or a negative one, leaves the end pointer, which must not be dereferenced.
    const Motivo* const trovato = std::find_if(std::begin(motivi), std::end(motivi),
                                               [numero](const Motivo& m) { return m.numero == numero; });
    if (trovato != std::end(motivi)) {
        // The cast is there only because strerror's standard signature returns a plain char*; the
        // text is still a literal, and writing to it is undefined.
        return const_cast<char*>(trovato->testo);
    }
    // Static because its address is returned. The longest text fits: 14 characters of "Unknown
    // error ", 11 of "-2147483648" and the closing zero make 26 of the 32 bytes.
    static char ignoto[32];
    (void)std::snprintf(ignoto, sizeof ignoto, "Unknown error %d", numero);
    return ignoto;
}

#endif
