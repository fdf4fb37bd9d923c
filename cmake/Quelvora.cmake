# One static library per folder; the include root is the project root, so code includes
# "framework/base/excecoes.h" and the folder a unit lives in is visible at every include.
function(quelvora_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    # For what only the library's own sources include: its users still link it, without its flags.
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPENDS})
    if(QUELVORA_UNITY)
        # Sixteen files a unit: measured on the sales and purchasing libraries and tests, 10 % less work than
        # eight, and still enough units to keep two processors busy.
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    endif()
endfunction()

# One test registered with CTest under its own name. The tests of a folder are built into one program,
# "testes_<folder>" (see tests/support/programa_testes.h), which CTest starts with the test's name; a program
# per test cost more to build and link than the tests themselves. DEFINITIONS and NEEDS (targets the test
# starts or reads) go to that program. PROGRAM names another program for a test that cannot share one (what
# one test links may start before any test's main).
function(quelvora_test name)
    cmake_parse_arguments(ARG "" "PROGRAM" "SOURCES;DEPENDS;DEFINITIONS;NEEDS" ${ARGN})
    file(RELATIVE_PATH pasta "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REGEX REPLACE "[^A-Za-z0-9]" "_" programa "testes_${pasta}")
    if(ARG_PROGRAM)
        set(programa ${ARG_PROGRAM})
    endif()
    if(NOT TARGET ${programa})
        quelvora_programa_de_testes(${programa})
    endif()
    target_sources(${programa} PRIVATE ${ARG_SOURCES})
    target_link_libraries(${programa} PRIVATE ${ARG_DEPENDS})
    if(ARG_DEFINITIONS)
        target_compile_definitions(${programa} PRIVATE ${ARG_DEFINITIONS})
    endif()
    if(ARG_NEEDS)
        add_dependencies(${programa} ${ARG_NEEDS})
    endif()
    add_test(NAME ${name} COMMAND ${programa} ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_DISABLE_STACK_DUMP=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        TIMEOUT 300)
    if(name IN_LIST QUELVORA_TESTES_PILHA_COMPLETA)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION
            "LSAN_OPTIONS=string_append::fast_unwind_on_malloc=0")
    endif()
    foreach(custo IN LISTS QUELVORA_CUSTO_TESTES)
        if(custo MATCHES "^${name}=([0-9]+)$")
            set_tests_properties(${name} PROPERTIES COST ${CMAKE_MATCH_1})
        endif()
    endforeach()
endfunction()

# lld links a sanitized program two to three times faster than GNU ld. For the programs no test starts (the
# test programs, the fuzz replays, the benchmarks of a sanitized tree); the programs the tests start (client,
# updater, helpers) keep GNU ld's packed relocations, which they need to start fast.
function(quelvora_ligacao_lld alvo)
    if(QUELVORA_SANITIZERS)
        set_target_properties(${alvo} PROPERTIES QUELVORA_LIGACAO_LLD ON)
        target_link_options(${alvo} PRIVATE -fuse-ld=lld)
    endif()
endfunction()

# The program holding a folder's tests; its main (qv_programa_testes) runs the test named on its command line.
function(quelvora_programa_de_testes programa)
    add_executable(${programa})
    target_link_libraries(${programa} PRIVATE qv_programa_testes Qt6::Test)
    quelvora_ligacao_lld(${programa})
    # Combined units for the tests as for the libraries (CI): each test source keeps its names in a namespace
    # of its own, so the sources of a folder combine without clashing.
    if(QUELVORA_UNITY)
        set_target_properties(${programa} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
        # GCC takes a source included into a combined unit for a header, and a test class holding a helper of
        # its file's anonymous namespace for a fault of one; in a test source it is none.
        target_compile_options(${programa} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
    if(TARGET qv_cabecalhos_testes)
        target_precompile_headers(${programa} REUSE_FROM qv_cabecalhos_testes)
        # Loading the shared header costs over a second; the unit of moc's output is nearly empty for a test
        # (each test includes its own .moc), so it does without.
        set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${programa}_autogen/mocs_compilation.cpp"
            PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
endfunction()

# One of the two programs: its main, its output name and the library of its own code. Both programs, release
# and demonstration, are made here, so none of them can miss a library the others link. DEMONSTRACAO adds the
# reader of the API simulator's download server (a library of the program's); such a program is only built
# with the tests (CI links what the run command links) or when asked for by name.
# quelvora_programa(<target> <main> <output name> <library> VERSAO <x.y.z> BUILD <n> [PASTA <output folder>]
#     [DEMONSTRACAO <library>])
function(quelvora_programa alvo principal nome biblioteca)
    cmake_parse_arguments(ARG "" "VERSAO;BUILD;PASTA;DEMONSTRACAO" "" ${ARGN})
    add_executable(${alvo} "${principal}")
    set_target_properties(${alvo} PROPERTIES OUTPUT_NAME "${nome}")
    if(ARG_PASTA)
        set_target_properties(${alvo} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ARG_PASTA}")
    endif()
    target_link_libraries(${alvo} PRIVATE ${biblioteca})
    if(ARG_DEMONSTRACAO)
        target_link_libraries(${alvo} PRIVATE ${ARG_DEMONSTRACAO})
        target_compile_definitions(${alvo} PRIVATE QUELVORA_DEMONSTRACAO_ATUALIZACOES)
        quelvora_demonstracao_so_com_testes(${alvo})
    endif()
    quelvora_bloco_versao(${alvo} PRODUTO "Quelvora ERP" VERSAO ${ARG_VERSAO} BUILD ${ARG_BUILD})
endfunction()

# The client program: its main and qv_programa_cliente (apps/quelvora_erp): the release program and the
# demonstration's (the one scripts/run starts and the next release it offers).
# quelvora_programa_cliente(<target> VERSAO <x.y.z> BUILD <n> [PASTA <output folder>] [DEMONSTRACAO])
function(quelvora_programa_cliente alvo)
    cmake_parse_arguments(ARG "DEMONSTRACAO" "VERSAO;BUILD;PASTA" "" ${ARGN})
    set(opcoes VERSAO ${ARG_VERSAO} BUILD ${ARG_BUILD})
    if(ARG_PASTA)
        list(APPEND opcoes PASTA "${ARG_PASTA}")
    endif()
    if(ARG_DEMONSTRACAO)
        list(APPEND opcoes DEMONSTRACAO qv_demonstracao_atualizacoes)
    endif()
    quelvora_programa(${alvo} "${PROJECT_SOURCE_DIR}/apps/quelvora_erp/main.cpp" "Quelvora.ERP"
        qv_programa_cliente ${opcoes})
endfunction()

# A target of the update demonstration (scripts/run) is built by default only in a tree with the tests, where CI
# builds it; elsewhere only when named.
function(quelvora_demonstracao_so_com_testes alvo)
    if(NOT QUELVORA_TESTS)
        set_target_properties(${alvo} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
endfunction()

# Writes the program's version block (ProductName, and version + "." + build as ProductVersion and FileVersion)
# into its ELF section ".qvversao", which the executable reader reads as it reads a PE file's version resource.
# Used by both programs: quelvora_bloco_versao(<target> PRODUTO <name> VERSAO <x.y.z> BUILD <n>).
function(quelvora_bloco_versao target)
    cmake_parse_arguments(ARG "" "PRODUTO;VERSAO;BUILD" "" ${ARGN})
    set(fonte "${CMAKE_CURRENT_BINARY_DIR}/${target}_bloco_versao.cpp")
    add_custom_command(OUTPUT "${fonte}"
        COMMAND quelvora_bloco_versao "${fonte}" "${ARG_PRODUTO}" "${ARG_VERSAO}" "${ARG_BUILD}"
        DEPENDS quelvora_bloco_versao
        COMMENT "Version block of ${target}: ${ARG_PRODUTO} ${ARG_VERSAO}.${ARG_BUILD}"
        VERBATIM)
    target_sources(${target} PRIVATE "${fonte}")
endfunction()

# CI configures afresh at every run, so it may decide from the sources once: a target none of whose sources
# (nor the header beside each) declares a Qt object skips moc's scan and its empty unit, about 3.5 s of work
# a target. Developers' trees keep automoc on everywhere: a Q_OBJECT added later would not be seen until
# CMake ran again.
function(quelvora_automoc_so_onde_preciso pasta)
    get_property(alvos DIRECTORY "${pasta}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(alvo IN LISTS alvos)
        get_target_property(tipo ${alvo} TYPE)
        if(tipo STREQUAL "INTERFACE_LIBRARY" OR tipo STREQUAL "UTILITY")
            continue()
        endif()
        get_target_property(automoc ${alvo} AUTOMOC)
        if(NOT automoc)
            continue()
        endif()
        get_target_property(fontes ${alvo} SOURCES)
        get_target_property(pasta_alvo ${alvo} SOURCE_DIR)
        set(precisa OFF)
        foreach(fonte IN LISTS fontes)
            if(fonte MATCHES "\\$<")
                set(precisa ON) # decided only at generation: leave it to moc
                break()
            endif()
            cmake_path(ABSOLUTE_PATH fonte BASE_DIRECTORY "${pasta_alvo}" OUTPUT_VARIABLE caminho)
            set(candidatos "${caminho}")
            if(caminho MATCHES "\\.cpp$")
                string(REGEX REPLACE "\\.cpp$" ".h" cabecalho "${caminho}")
                list(APPEND candidatos "${cabecalho}")
            endif()
            foreach(arquivo IN LISTS candidatos)
                if(EXISTS "${arquivo}")
                    file(STRINGS "${arquivo}" marcas REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA" LIMIT_COUNT 1)
                    if(marcas)
                        set(precisa ON)
                        break()
                    endif()
                endif()
            endforeach()
            if(precisa)
                break()
            endif()
        endforeach()
        if(NOT precisa)
            set_target_properties(${alvo} PROPERTIES AUTOMOC OFF)
        endif()
    endforeach()
    get_property(subpastas DIRECTORY "${pasta}" PROPERTY SUBDIRECTORIES)
    foreach(subpasta IN LISTS subpastas)
        quelvora_automoc_so_onde_preciso("${subpasta}")
    endforeach()
endfunction()
