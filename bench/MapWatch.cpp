// Times a program's start: from just before exec to the X server mapping
// its first top-level window, then reads the program's resident memory a
// while later, with that of any children.
// usage: fipplemate_map_watch SECONDS_AFTER COMMAND [ARGS...]
// prints "map_ms=... rss_kb=..." on stdout and ends the program.
#include <xcb/xcb.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static long statusField(pid_t pid, const char* field)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f)
        return 0;
    long value = 0;
    const size_t n = strlen(field);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, field, n) == 0) {
            value = strtol(line + n, NULL, 10);
            break;
        }
    fclose(f);
    return value;
}

// VmRSS of pid and of every process below it (a wrapper's child).
static long treeRssKb(pid_t pid)
{
    long total = statusField(pid, "VmRSS:");
    DIR* d = opendir("/proc");
    if (!d)
        return total;
    struct dirent* e;
    while ((e = readdir(d))) {
        const pid_t child = (pid_t)atoi(e->d_name);
        if (child > 0 && statusField(child, "PPid:") == pid)
            total += treeRssKb(child);
    }
    closedir(d);
    return total;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s SECONDS_AFTER COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    const double after = atof(argv[1]);
    xcb_connection_t* x = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(x)) {
        fprintf(stderr, "map_watch: no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    // Without a window manager, a top-level window's map is reported on the
    // root as a child's.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_request_check(x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask));

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    setpgid(pid, pid);
    double mapped = -1;
    // A program that never shows a window is given up after 20 s.
    struct pollfd fd = {xcb_get_file_descriptor(x), POLLIN, 0};
    while (mapped < 0 && nowMs() - start < 20000) {
        xcb_generic_event_t* event = xcb_poll_for_event(x);
        if (!event) {
            if (xcb_connection_has_error(x))
                break;
            poll(&fd, 1, 100);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const xcb_map_notify_event_t* map = (const xcb_map_notify_event_t*)event;
            if (!map->override_redirect)
                mapped = nowMs() - start;
        }
        free(event);
    }
    long rss = 0;
    if (mapped >= 0) {
        usleep((useconds_t)(after * 1e6));
        rss = treeRssKb(pid);
    }
    kill(-pid, SIGTERM);
    int status;
    waitpid(pid, &status, 0);
    xcb_disconnect(x);
    printf("map_ms=%.1f rss_kb=%ld\n", mapped, rss);
    return mapped >= 0 ? 0 : 1;
}
