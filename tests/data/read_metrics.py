"""Reads a Prometheus text-format file with prometheus_client's parser, for tests.

Run with the system interpreter (/usr/bin/python3), where python3-prometheus-client lives:

    read_metrics.py FILE

Prints one line per sample, "name type label=value,label=value value", labels sorted by name; a file
the parser refuses ends with exit status 1 and the parser's message on standard error.
"""

import sys

from prometheus_client.parser import text_string_to_metric_families


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        text = f.read()
    try:
        for family in text_string_to_metric_families(text):
            for sample in family.samples:
                labels = ",".join("%s=%s" % (k, v) for k, v in sorted(sample.labels.items()))
                print("%s %s %s %r" % (sample.name, family.type, labels, sample.value))
    except Exception as error:  # the parser raises ValueError and others on a malformed file
        print("not parsed: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
