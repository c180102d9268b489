<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>DepartmentTree</name>
    <message>
        <source>error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>User Bookmarks can add up to %0 items.</source>
        <translation>즐겨찾기는 최대 %0개까지 추가할 수 있습니다.</translation>
    </message>
    <message>
        <source>Group can not be created because the maximum length is exceeded.</source>
        <translation>최대 길이를 초과하여 그룹을 만들 수 없습니다.</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>메모</translation>
    </message>
    <message>
        <source>JobTitle</source>
        <translation>직급</translation>
    </message>
    <message>
        <source>Appointment</source>
        <translation>직책</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>직위</translation>
    </message>
    <message>
        <source>DirectPhone: %0</source>
        <translation>직통 전화: %0</translation>
    </message>
    <message>
        <source>CellPhone: %0</source>
        <translation>휴대 전화: %0</translation>
    </message>
    <message>
        <source>Email: %0</source>
        <translation>이메일: %0</translation>
    </message>
    <message>
        <source> (%0 people)</source>
        <translation> (%0명)</translation>
    </message>
</context>
<context>
    <name>DepartmentFavoritesNameDlg</name>
    <message>
        <source>DepartmentFavoritesNameDlg</source>
        <translation>그룹 이름</translation>
    </message>
    <message>
        <source>Please enter favorites group name.</source>
        <translation>즐겨찾기 그룹 이름을 입력하세요.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>You can not create an empty name group.</source>
        <translation>이름이 없는 그룹은 만들 수 없습니다.</translation>
    </message>
    <message>
        <source>Contains invalid characters.
Unacceptable characters : \ / " &lt; &gt; |</source>
        <translation>사용할 수 없는 문자가 있습니다.
사용할 수 없는 문자 : \ / " &lt; &gt; |</translation>
    </message>
    <message>
        <source>Group can not be created because the maximum length is exceeded.</source>
        <translation>최대 길이를 초과하여 그룹을 만들 수 없습니다.</translation>
    </message>
    <message>
        <source>There is already the same group name.</source>
        <translation>같은 이름의 그룹이 이미 있습니다.</translation>
    </message>
</context>
<context>
    <name>UserBookmarkFolderDlg</name>
    <message>
        <source>Add group</source>
        <translation>그룹 추가</translation>
    </message>
    <message>
        <source>Rename group</source>
        <translation>그룹 이름 변경</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Add as favorites</source>
        <translation>즐겨찾기에 추가</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>DepartmentDlg</name>
    <message>
        <source>UserProfile</source>
        <translation>프로필</translation>
    </message>
    <message>
        <source>Chatting</source>
        <translation>대화하기</translation>
    </message>
    <message>
        <source>Send a note</source>
        <translation>쪽지 보내기</translation>
    </message>
    <message>
        <source>Send a mail</source>
        <translation>메일 보내기</translation>
    </message>
    <message>
        <source>PersonalFeedPage</source>
        <translation>개인 피드</translation>
    </message>
    <message>
        <source>TeamPage</source>
        <translation>팀 페이지</translation>
    </message>
    <message>
        <source>Add favorites</source>
        <translation>즐겨찾기 추가</translation>
    </message>
    <message>
        <source>Add group</source>
        <translation>그룹 추가</translation>
    </message>
    <message>
        <source>Rename group</source>
        <translation>그룹 이름 변경</translation>
    </message>
    <message>
        <source>Favorites memo</source>
        <translation>즐겨찾기 메모</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Hotline</source>
        <translation>직통 전화</translation>
    </message>
    <message>
        <source>Mobile phone</source>
        <translation>휴대 전화</translation>
    </message>
    <message>
        <source>Fellow search</source>
        <translation>동료 검색</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>이름</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>직위</translation>
    </message>
    <message>
        <source>Appointment</source>
        <translation>직책</translation>
    </message>
    <message>
        <source>JobTitle</source>
        <translation>직급</translation>
    </message>
    <message>
        <source>Department</source>
        <translation>부서</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>전화</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>이메일</translation>
    </message>
    <message>
        <source>Main business</source>
        <translation>주요 업무</translation>
    </message>
    <message>
        <source>Business history</source>
        <translation>업무 이력</translation>
    </message>
    <message>
        <source>Please enter a favorites memo.</source>
        <translation>즐겨찾기 메모를 입력하세요.</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>Are you sure you want to delete it from your favorites?

When you delete a group, all of it's children are also deleted.</source>
        <translation>즐겨찾기에서 삭제하시겠습니까?

그룹을 삭제하면 하위 항목도 모두 삭제됩니다.</translation>
    </message>
    <message>
        <source> (%0 people)</source>
        <translation> (%0명)</translation>
    </message>
    <message>
        <source>Call Phone</source>
        <translation>전화 걸기</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>Contains non-invite users.</source>
        <translation>초대할 수 없는 사용자가 포함되어 있습니다.</translation>
    </message>
    <message>
        <source>There is no user to invite.</source>
        <translation>초대할 사용자가 없습니다.</translation>
    </message>
    <message>
        <source>Are you sure you want to send the file to %0?</source>
        <translation>%0에게 파일을 보내시겠습니까?</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>예</translation>
    </message>
    <message>
        <source>no</source>
        <translation>아니요</translation>
    </message>
    <message>
        <source>Too many colleagues selected. Add your email address directly from the compose window.</source>
        <translation>선택한 동료가 너무 많습니다. 메일 작성 창에서 주소를 직접 추가하세요.</translation>
    </message>
</context>
<context>
    <name>SimpleTextEditDlg</name>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
</context>
</TS>
