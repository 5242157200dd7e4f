# Included by CTest after the discovered tests. The window tests that drive a whole
# application by keys and screenshots run alone: beside other tests under the sanitizers
# their waits for loads, redraws and windows were starved now and then.
set_tests_properties(
  ApplicationKeysTest.KeysOpenLoadDeleteUndoZoomAndTheMenus
  SupportProjectWindow.OpenedProjectShowsTreeSupportsUnderTheArms
  WorkspaceDialogsWindow.ImageOpensTheReliefDialogAndRecentFilesReopensItAfterARestart
  PROPERTIES RUN_SERIAL TRUE)

# These write and remove the application's doc folder beside the test programs: one at a
# time, or one removes the change log another has just written.
set_tests_properties(
  AboutDlg.ChangeLogInTheUsersLanguageWithFallback
  AboutDlg.ChangeLogWithoutAViewerOpensAsReadOnlyText
  OpenerTest.HelpOpensTheGuideOfTheLanguageAndSharingThePortal
  OpenerTest.ChangeLogsShowTheLogInTheProgramsOwnDialog
  PROPERTIES RESOURCE_LOCK app_doc_folder)
