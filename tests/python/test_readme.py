"""The README's worked example runs as written and draws its two pictures."""

import os
import re
import shutil

from conftest import EXAMPLES, REPO


def test_the_readmes_python_example_runs_as_written(tmp_path, capsys):
    readme = open(os.path.join(REPO, "README.md")).read()
    section = readme.split("## In Python: `import tabulex`", 1)[1].split("\n## ", 1)[0]
    example = re.search(r"```python\n(.*?)```", section, re.S).group(1)
    shutil.copy(os.path.join(EXAMPLES, "quake.v2"), tmp_path)
    exec(compile(example, "README.md", "exec"), {})
    for picture in ("quake-acc.png", "quake-psa.png"):
        assert open(picture, "rb").read(8) == b"\x89PNG\r\n\x1a\n"
    printed = capsys.readouterr().out.split("\n")
    assert printed[0].startswith("Record 4864-001") and printed[1] == "356.133"
