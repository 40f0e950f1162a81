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
 * With callers=FILE as well, it also writes where the instructions outside
 * the program's own functions (libraries, the soft-float helpers linked into
 * the program, its PLT) were spent on behalf of which of them: one line per
 * pair of the last function of the program's own that ran before and a
 * block outside,
 *
 *     CALLER ADDRESS INSTRUCTIONS SYMBOL
 *
 * so that bench/arm-share.py can say which functions call the helpers most.
 * That costs a call into the plug-in for every block run: a run takes a few
 * times as long.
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
    int own; /* a function of the program's own: a symbol not starting "__" */
} Block;

static Block** blocks;
static size_t blockCount, blockCapacity;
static char* outPath;
static char* callersPath;

/* Instructions outside the program's own functions, by (caller, block). */
typedef struct {
    const char* caller;
    const Block* block;
    uint64_t executed;
} Spent;

static Spent* spent;
static size_t spentCount, spentCapacity; /* capacity a power of two */
static const char* currentCaller = "-";

static size_t spentSlot(Spent* table, size_t capacity, const char* caller, const Block* block)
{
    size_t hash = ((uintptr_t)caller * 31u) ^ ((uintptr_t)block >> 4);
    hash ^= hash >> 17;
    size_t i = hash & (capacity - 1);
    while (table[i].block && (table[i].caller != caller || table[i].block != block)) i = (i + 1) & (capacity - 1);
    return i;
}

static void countSpent(const char* caller, const Block* block)
{
    if (2 * (spentCount + 1) > spentCapacity) {
        size_t capacity = spentCapacity ? 2 * spentCapacity : 1u << 16;
        Spent* table = calloc(capacity, sizeof(Spent));
        if (!table) {
            fprintf(stderr, "arm-count: out of memory\n");
            exit(1);
        }
        for (size_t i = 0; i < spentCapacity; i++) {
            if (spent[i].block) table[spentSlot(table, capacity, spent[i].caller, spent[i].block)] = spent[i];
        }
        free(spent);
        spent = table;
        spentCapacity = capacity;
    }
    size_t i = spentSlot(spent, spentCapacity, caller, block);
    if (!spent[i].block) {
        spent[i].caller = caller;
        spent[i].block = block;
        spentCount++;
    }
    spent[i].executed += block->length;
}

static void blockRun(unsigned int vcpu, void* data)
{
    const Block* block = data;
    if (block->own) currentCaller = block->symbol;
    else countSpent(currentCaller, block);
}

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
    block->own = symbol && *symbol && strncmp(symbol, "__", 2) != 0;
    /* A block may be translated again (the cache flushed); every copy is kept
     * and their counts are summed at exit. */
    blocks[blockCount++] = block;
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &block->executed,
                                             qemu_plugin_tb_n_insns(tb));
    if (callersPath) qemu_plugin_register_vcpu_tb_exec_cb(tb, blockRun, QEMU_PLUGIN_CB_NO_REGS, block);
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
    if (!callersPath) return;
    out = fopen(callersPath, "w");
    if (!out) {
        qemu_plugin_outs("arm-count: cannot write the callers file\n");
        return;
    }
    for (size_t i = 0; i < spentCapacity; i++) {
        const Spent* s = &spent[i];
        if (!s->block) continue;
        fprintf(out, "%s %" PRIx64 " %" PRIu64 " %s\n", s->caller, s->block->address, s->executed,
                s->block->symbol && *s->block->symbol ? s->block->symbol : "-");
    }
    fclose(out);
}

QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info, int argc, char** argv)
{
    for (int i = 0; i < argc; i++) {
        if (strncmp(argv[i], "out=", 4) == 0) outPath = strdup(argv[i] + 4); /* argv is freed after install */
        if (strncmp(argv[i], "callers=", 8) == 0) callersPath = strdup(argv[i] + 8);
    }
    if (!outPath) {
        fprintf(stderr, "arm-count: usage: -plugin arm-count.so,out=FILE[,callers=FILE]\n");
        return -1;
    }
    qemu_plugin_register_vcpu_tb_trans_cb(id, translated);
    qemu_plugin_register_atexit_cb(id, finished, NULL);
    return 0;
}
