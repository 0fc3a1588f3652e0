"""`cmake --install` puts the package under the prefix in Debian's layout, and it imports from
there with nothing of the build tree."""

import os
import subprocess
import sys

from conftest import BUILD, EXAMPLES


def test_the_installed_package_reads_a_record(tmp_path):
    subprocess.run(["cmake", "--install", BUILD, "--component", "python", "--prefix",
                    str(tmp_path / "prefix")], check=True, capture_output=True)
    site = tmp_path / "prefix" / "lib" / "python3" / "dist-packages"
    assert (site / "tabulex" / "__init__.pyi").is_file()
    done = subprocess.run(
        [sys.executable, "-c", "import tabulex, sys; r = tabulex.read(sys.argv[1]); "
         "print(tabulex.__file__, r.channels[0].acc.size)", os.path.join(EXAMPLES, "quake.v2")],
        env={"PYTHONPATH": str(site), "PATH": os.environ.get("PATH", "")},
        capture_output=True, text=True, check=True)
    path, size = done.stdout.split()
    assert path.startswith(str(site)) and size == "500"
