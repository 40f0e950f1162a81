"""The sums of the level report (tools/level-report.sh, which plays the runs).

Usage: level-report.py GAMES RESULTS SKILLS SEEDS CURVE

GAMES lists "game NAME" lines, each followed by its levels in order; RESULTS
holds one file per run, LEVEL.SKILL.SEED, with orbrail-sim's JSON line (skill
0: nobody played). Writes the report (markdown) to standard output and the
curve for the picture to CURVE; exit code 1 when a verdict fails.
"""

import json
import os
import statistics
import sys

# A level may be this much easier (win rate at the middle skill) than the one
# before it: one seed in ten, the noise of the measurement.
TOLERANCE = 0.10
THREAT_SHARE = 0.40
THREAT_LEVELS = 0.75
BOT_WINS = 0.5
FRAMES_PER_SECOND = 1000.0 / 33.0


def read_games(path):
    games = []
    for line in open(path):
        line = line.strip()
        if not line:
            continue
        if line.startswith("game "):
            games.append((line[5:], []))
        else:
            games[-1][1].append(line)
    return games


def run(results, level, skill, seed):
    try:
        with open(os.path.join(results, "%s.%s.%s" % (level.replace("/", "_"), skill, seed))) as f:
            return json.loads(f.read() or "{}")
    except (OSError, ValueError):
        return {}


def median(values, default=None):
    return statistics.median(values) if values else default


def main():
    games_path, results, skills, seeds, curve_path = sys.argv[1:6]
    skills = [int(s) for s in skills.split()]
    seeds = list(range(1, int(seeds) + 1))
    middle = skills[len(skills) // 2]
    top = max(skills)
    failures = []
    out = []
    curve = []
    summary = []
    for name, levels in read_games(games_path):
        rows = []
        for level in levels:
            row = {"level": level, "win": {}, "lead": None}
            for skill in skills:
                runs = [run(results, level, skill, seed) for seed in seeds]
                row["win"][skill] = sum(r.get("outcome") == "won" for r in runs) / len(runs)
                if skill == middle:
                    won = [r for r in runs if r.get("outcome") == "won"]
                    row["seconds"] = median([r["frames"] / FRAMES_PER_SECOND for r in won])
                    row["shots"] = median([r["shots"] for r in won])
                    row["lead"] = median([r.get("lead", 0.0) for r in runs if "outcome" in r], 0.0)
            idle = run(results, level, 0, 1)
            row["idle"] = idle.get("outcome")
            row["idle_seconds"] = idle.get("frames", 0) / FRAMES_PER_SECOND
            rows.append(row)

        out.append("")
        out.append("### %s" % name)
        out.append("")
        out.append("| # | Level | " + " | ".join("Skill %d" % s for s in skills) +
                   " | Time to win (s) | Shots | Lead carriage got | Lost unplayed after (s) |")
        out.append("|---|---|" + "---:|" * len(skills) + "---:|---:|---:|---:|")
        for i, row in enumerate(rows):
            cells = ["%d %%" % round(row["win"][s] * 100) for s in skills]
            seconds = "-" if row["seconds"] is None else "%.0f" % row["seconds"]
            shots = "-" if row["shots"] is None else "%.0f" % row["shots"]
            idle = "%.0f" % row["idle_seconds"] if row["idle"] == "lost" else "NOT LOST (%s)" % row["idle"]
            out.append("| %d | %s | %s | %s | %s | %.0f %% | %s |" % (
                i + 1, row["level"].rsplit(".", 1)[0], " | ".join(cells), seconds, shots, row["lead"] * 100, idle))
            curve.append("%d %s %.3f" % (i + 1, " ".join("%.3f" % row["win"][s] for s in skills), row["lead"]))
        curve.append("")
        curve.append("")

        # The verdicts of this game.
        wins = [row["win"][middle] for row in rows]
        rises = [i + 1 for i in range(1, len(wins)) if wins[i] > wins[i - 1] + TOLERANCE + 1e-9]
        third = max(1, len(wins) // 3)
        first_median = statistics.median(wins[:third])
        easy_late = [len(wins) - third + i + 1 for i, w in enumerate(wins[-third:]) if w > first_median + 1e-9]
        last_hardest = wins[-1] <= min(wins) + 1e-9
        threatening = sum(row["lead"] >= THREAT_SHARE for row in rows)
        for level_number in rises:
            failures.append("%s level %d: easier than level %d at skill %d (%d %% won, %d %% before)" % (
                name, level_number, level_number - 1, middle, wins[level_number - 1] * 100,
                wins[level_number - 2] * 100))
        for level_number in easy_late:
            failures.append("%s level %d: in the last third, easier than the first third's median (%d %% won, %d %%)"
                            % (name, level_number, wins[level_number - 1] * 100, first_median * 100))
        if not last_hardest:
            failures.append("%s: the last level is not the hardest (%d %% won, the hardest %d %%)" % (
                name, wins[-1] * 100, min(wins) * 100))
        for i, row in enumerate(rows):
            if row["win"].get(top, 1.0) < BOT_WINS:
                failures.append("%s level %d: skill %d wins only %d %%" % (name, i + 1, top, row["win"][top] * 100))
            if row["idle"] != "lost":
                failures.append("%s level %d: not lost when nobody plays" % (name, i + 1))
        order = [statistics.mean(row["win"][s] for row in rows) for s in skills]
        for a in range(1, len(skills)):
            if order[a] + 1e-9 < order[a - 1]:
                failures.append("%s: skill %d wins less often than skill %d (%d %%, %d %%)" % (
                    name, skills[a], skills[a - 1], order[a] * 100, order[a - 1] * 100))
        out.append("")
        out.append("Skill %d: win rate from %d %% (level 1) to %d %% (level %d); %d of %d levels threaten "
                   "(the leading carriage reaches %d %% of its track, median); mean win rate by skill: %s." % (
                       middle, wins[0] * 100, wins[-1] * 100, len(wins), threatening, len(rows),
                       THREAT_SHARE * 100, ", ".join("%d: %d %%" % (s, o * 100) for s, o in zip(skills, order))))
        summary.append((name, threatening, len(rows)))

    total_threat = sum(t for _, t, _ in summary)
    total_levels = sum(n for _, _, n in summary)
    if total_threat < THREAT_LEVELS * total_levels:
        failures.append("only %d of %d levels threaten (at least %d %% wanted)" % (
            total_threat, total_levels, THREAT_LEVELS * 100))
    out.append("")
    out.append("All games: %d of %d levels threaten at skill %d." % (total_threat, total_levels, middle))
    out.append("")
    if failures:
        out.append("Verdicts failed:")
        out.extend("- " + f for f in failures)
    else:
        out.append("Every verdict holds: the curves rise, the levels threaten, the bot wins, nobody playing loses, "
                   "the skills are in order.")
    print("\n".join(out))
    with open(curve_path, "w") as f:
        f.write("# level, win rate at skills %s, lead share at skill %d\n" % (" ".join(map(str, skills)), middle))
        f.write("\n".join(curve))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
