# zelkora-cli pack, list and cat as scripts use them, run without a shell:
#   cmake -DCLI=<zelkora-cli> -DWORK=<scratch folder> -P archive_cli.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data/sub ${WORK}/data/.hidden)
file(WRITE ${WORK}/data/script.txt "KEY=1\nNEXT=2\n")
file(WRITE ${WORK}/data/sub/b.txt "bee")
file(WRITE ${WORK}/data/.hidden/x "hidden")
file(WRITE ${WORK}/extra.txt "extra")
file(WRITE ${WORK}/garbage.dat "not an archive at all")

function(cli expected_rc)
  execute_process(COMMAND ${CLI} ${ARGN} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "zelkora-cli ${ARGN}: exit ${rc}, expected ${expected_rc}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect what actual wanted)
  if(NOT actual STREQUAL wanted)
    message(FATAL_ERROR "${what}:\n[${actual}]\nexpected\n[${wanted}]")
  endif()
endfunction()

cli(0 pack Z.dat data --key 90)
expect("pack output" "${out}" "Plik: data/script.txt - dodany\nPodkatalog: data/sub\nPlik: data/sub/b.txt - dodany\n")
cli(0 list Z.dat)
expect("list" "${out}" "DATA\\SCRIPT.TXT\t13\t90\nDATA\\SUB\\B.TXT\t3\t90\n")
cli(0 cat Z.dat data/Script.TXT)
expect("cat" "${out}" "KEY=1\nNEXT=2\n")
cli(0 cat Z.dat "DATA\\SUB\\B.TXT")
expect("cat with backslashes" "${out}" "bee")

# Failures leave the archive as it was and say why on one line.
file(SHA256 ${WORK}/Z.dat before)
cli(1 pack Z.dat extra.txt missing.txt)
expect("failed pack message" "${err}" "zelkora-cli: cannot add missing.txt: No such file or directory\n")
file(SHA256 ${WORK}/Z.dat after)
expect("archive after a failed pack" "${after}" "${before}")
cli(1 cat Z.dat data/none.txt)
cli(1 list garbage.dat)
cli(1 pack garbage.dat extra.txt)
cli(2 pack Z.dat extra.txt --key 256)
cli(2 list)

# Appending keeps the old members first.
cli(0 pack Z.dat extra.txt)
cli(0 list Z.dat)
expect("list after appending" "${out}" "DATA\\SCRIPT.TXT\t13\t90\nDATA\\SUB\\B.TXT\t3\t90\nEXTRA.TXT\t5\t0\n")
file(GLOB leftovers LIST_DIRECTORIES false ${WORK}/.*)
expect("temporary files left" "${leftovers}" "")
