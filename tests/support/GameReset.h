#pragma once
// Every static store of the game (the layers above engine/) back to what a new process has.
// test::ResetAll calls it before and after every test and wherever a test starts a new process
// in the same one, in every test program alike; docs/STATE.md lists the stores it covers.
namespace test {

void ResetGameStatics();

}  // namespace test
