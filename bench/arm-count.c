/* A qemu TCG plug-in that counts the guest instructions executed, per
 * translated block. At exit it writes one line per block start address:
 *
 *     ADDRESS INSTRUCTIONS LENGTH SYMBOL
 *
 * ADDRESS in hexadecimal, INSTRUCTIONS the number executed in blocks that
 * start there, LENGTH the block's number of instructions, SYMBOL the name
 * qemu finds for the address in the main program ("-" where it finds none:
 * shared libraries). bench/arm.sh sorts the
 * counts into the program's own code, the soft-float helpers and libm.
 *
 *     qemu-arm -plugin ./arm-count.so,out=FILE PROGRAM ...
 *
 * Built against qemu's plug-in header (from Debian's qemu source package) by
 * bench/arm.sh. Single-threaded guests only: the counters are not atomic.
 */
#define _POSIX_C_SOURCE 200809L /* strdup */
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <qemu-plugin.h>

QEMU_PLUGIN_EXPORT int qemu_plugin_version = QEMU_PLUGIN_VERSION;

typedef struct {
    uint64_t address;
    uint64_t executed; /* instructions, added inline every time the block runs */
    size_t length;
    const char* symbol;
} Block;

static Block** blocks;
static size_t blockCount, blockCapacity;
static char* outPath;

static void translated(qemu_plugin_id_t id, struct qemu_plugin_tb* tb)
{
    if (blockCount == blockCapacity) {
        blockCapacity = blockCapacity ? 2 * blockCapacity : 4096;
        blocks = realloc(blocks, blockCapacity * sizeof(Block*));
    }
    Block* block = calloc(1, sizeof(Block));
    if (!blocks || !block) {
        fprintf(stderr, "arm-count: out of memory\n");
        exit(1);
    }
    block->address = qemu_plugin_tb_vaddr(tb);
    const char* symbol = NULL;
    if (qemu_plugin_tb_n_insns(tb) > 0) symbol = qemu_plugin_insn_symbol(qemu_plugin_tb_get_insn(tb, 0));
    block->symbol = symbol;
    block->length = qemu_plugin_tb_n_insns(tb);
    /* A block may be translated again (the cache flushed); every copy is kept
     * and their counts are summed at exit. */
    blocks[blockCount++] = block;
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &block->executed,
                                             qemu_plugin_tb_n_insns(tb));
}

static int byAddress(const void* a, const void* b)
{
    const Block* x = *(const Block* const*)a;
    const Block* y = *(const Block* const*)b;
    return x->address < y->address ? -1 : x->address > y->address;
}

static void finished(qemu_plugin_id_t id, void* data)
{
    FILE* out = fopen(outPath, "w");
    if (!out) {
        qemu_plugin_outs("arm-count: cannot write the output file\n");
        return;
    }
    qsort(blocks, blockCount, sizeof(Block*), byAddress);
    for (size_t i = 0; i < blockCount;) {
        const Block* first = blocks[i];
        uint64_t executed = 0;
        const char* symbol = NULL;
        size_t j = i;
        for (; j < blockCount; j++) {
            const Block* same = blocks[j];
            if (same->address != first->address) break;
            executed += same->executed;
            if (!symbol) symbol = same->symbol;
        }
        if (executed)
            fprintf(out, "%" PRIx64 " %" PRIu64 " %zu %s\n", first->address, executed, first->length,
                    symbol && *symbol ? symbol : "-");
        i = j;
    }
    fclose(out);
}

QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info, int argc, char** argv)
{
    for (int i = 0; i < argc; i++) {
        if (strncmp(argv[i], "out=", 4) == 0) outPath = strdup(argv[i] + 4); /* argv is freed after install */
    }
    if (!outPath) {
        fprintf(stderr, "arm-count: usage: -plugin arm-count.so,out=FILE\n");
        return -1;
    }
    qemu_plugin_register_vcpu_tb_trans_cb(id, translated);
    qemu_plugin_register_atexit_cb(id, finished, NULL);
    return 0;
}
