# Device transports: binary frames, the serial port, USB through libusb, discovery.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(LIBUSB REQUIRED IMPORTED_TARGET libusb-1.0)
target_sources(com PRIVATE
  src/frame/ComFrame.cpp
  src/serial/ComSerial.cpp
  src/discovery/ComSerialList.cpp
  src/usb/UsbLibusb.cpp
  src/usb/ComUsbTable.cpp
  src/usb/ComUsb.cpp
  src/discovery/ComUsbList.cpp
  src/discovery/ComDiscovery.cpp)
# The USB printer table's vendor ids: the maker's, its older one, the outside brand's.
set(COM_USB_VID_MAKER 0x3F1A CACHE STRING "USB vendor id of the maker's printers")
set(COM_USB_VID_MAKER_OLD 0x3F19 CACHE STRING "Older USB vendor id of the maker's printers")
set(COM_USB_VID_OUTSIDE 0x3F2C CACHE STRING "USB vendor id of the outside brand's printers")
target_compile_definitions(com PUBLIC COM_USB_VID_MAKER=${COM_USB_VID_MAKER}
                                      COM_USB_VID_MAKER_OLD=${COM_USB_VID_MAKER_OLD}
                                      COM_USB_VID_OUTSIDE=${COM_USB_VID_OUTSIDE})
target_link_libraries(com PRIVATE PkgConfig::LIBUSB)

# The simulated printers' device sides (pty, fake USB bus, discovery responder).
set(PRINTERSIM_DIR ${PROJECT_SOURCE_DIR}/tools/printersim)
add_library(printersim_devices STATIC
  ${PRINTERSIM_DIR}/SimText.cpp
  ${PRINTERSIM_DIR}/SerialPrinter.cpp
  ${PRINTERSIM_DIR}/FakeUsb.cpp
  ${PRINTERSIM_DIR}/UdpResponder.cpp
  ${PRINTERSIM_DIR}/DeviceSim.cpp)
target_include_directories(printersim_devices PUBLIC ${PRINTERSIM_DIR})
target_link_libraries(printersim_devices PUBLIC com Threads::Threads PRIVATE quillon_warnings)

if(BUILD_TESTING)
  file(GLOB COM_DEVICE_TEST_SOURCES CONFIGURE_DEPENDS tests_devices/test_*.cpp)
  add_executable(com_device_tests ${COM_DEVICE_TEST_SOURCES})
  target_include_directories(com_device_tests PRIVATE src)
  target_link_libraries(com_device_tests PRIVATE com printersim_devices GTest::gtest
                                                 quillon_gtest_main quillon_warnings)
  quillon_add_forked_tests(com_device_tests SHARDS 1 COST 10 LABELS "lib")
endif()

if(BUILD_TESTING)
  add_executable(com_discovery_tests tests_discovery/test_discovery.cpp)
  target_link_libraries(com_discovery_tests PRIVATE com printersim_devices GTest::gtest
                                                    GTest::gtest_main quillon_warnings)
  add_test(NAME com_discovery
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests_discovery/run_discovery_tests.sh
                   $<TARGET_FILE:com_discovery_tests>)
  set_tests_properties(com_discovery PROPERTIES LABELS "lib" TIMEOUT 120)
endif()

if(BUILD_TESTING)
  # Both variants where the namespace is allowed; the loopback one everywhere.
  add_test(NAME com_discovery_loopback COMMAND com_discovery_tests)
  set_tests_properties(com_discovery_loopback PROPERTIES LABELS "lib" TIMEOUT 120
                       ENVIRONMENT "COM_DISCOVERY_NETNS=0")
endif()
